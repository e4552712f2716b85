#pragma once
// Spoken Chinese says work with a one-character verb and what it does to the thing ("交到我这", "把杂物清掉",
// "名单报给值班室", "大家都报一下", "runbook 过一遍"): forms the list of verbs of work cannot hold one by one.
// Spoken English asks with a verb the list may not know: "could someone tidy the shared drive".
#include <cstddef>

#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// The length of such a verb form at i, read only inside [i, end); 0 when there is none.
std::size_t spoken_verb_at(const Doc& doc, std::size_t i, std::size_t end);

}  // namespace tessaly::analysis
