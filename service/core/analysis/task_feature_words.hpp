#pragma once
// The word list of the task model's lexical features: each entry's tag is the TaskFeature it sets.
#include "analysis/lexicon.hpp"
#include "analysis/task_features.hpp"

namespace tessaly::analysis {

const Lexicon& task_feature_words();

}  // namespace tessaly::analysis
