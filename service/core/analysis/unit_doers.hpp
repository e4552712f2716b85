#pragma once
// Units that do the work themselves: a reply that speaks for its unit ("这个我们工程部回头换一下", "我们办公室
// 明天开始排") gives the work to the unit, not to the one who happens to answer.
#include "analysis/chars.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// The unit named right after 我们 / 咱们 in the first words of a turn; empty when none.
Span replier_unit(const Doc& doc, Span turn);

}  // namespace tessaly::analysis
