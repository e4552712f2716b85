#pragma once
// The trained weights of the owner model (owner_model_weights.cpp, written by bench/analysis/train-owners).
#include <cstddef>

#include "analysis/task_model.hpp"

namespace tessaly::analysis::owner_model {

using model::NamedWeight;

extern const double kMargin;  // by how much another candidate must outscore the rules' choice
extern const NamedWeight kWeights[];
extern const std::size_t kWeightCount;

}  // namespace tessaly::analysis::owner_model
