#pragma once
// Urgency said beside a task rather than in it: a remark after it in the same item ("…定下供应商；殷厂长特别交代
// 这个优先处理", "… by Friday. This is a blocker for closing the review.") and a problem raised with urgency that
// the next speaker takes on ("投影仪又坏了 这个比较急" / "我去跟总务处说 今天就让他们来修").
#include <vector>

#include "analysis/extractor.hpp"

namespace tessaly::analysis {

// Gives such tasks the urgency; a remark that only said how urgent the task before it is goes. A turn before
// `from` (the start of a re-parsed range) is not read.
void carry_urgency(const Doc& doc, const Segmentation& seg, std::size_t from, std::vector<Found>& found);

}  // namespace tessaly::analysis
