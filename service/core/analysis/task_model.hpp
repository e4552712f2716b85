#pragma once
// The trained weights of the task model (task_model_weights.cpp, written by bench/analysis/train).
#include <cstddef>
#include <string_view>

namespace tessaly::analysis::model {

struct NamedWeight {
  std::string_view feature;
  double weight = 0;
};

extern const double kBias;
extern const double kThreshold;  // from which a candidate is a task
extern const NamedWeight kWeights[];
extern const std::size_t kWeightCount;

}  // namespace tessaly::analysis::model
