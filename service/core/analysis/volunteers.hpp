#pragma once
// Work put to nobody in particular and the one who takes it. Spoken, the call for a volunteer is rarely a
// set phrase: "有空的话谁顺便去领一下", "谁把展板换一下"; the answer is a short turn that takes it on, however it
// opens: "我来吧", "我下午路过 我去领".
#include "analysis/chars.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// "谁顺便…", "谁 把…", "谁方便…": 谁 as the subject of the work asked for, not "谁知道" or "谁的".
bool asks_anyone(const Doc& doc, Span sentence);

// A short turn that promises the work in the first person somewhere in its first words ("我下午路过 我去领").
bool offers_to_take(const Doc& doc, Span turn);

}  // namespace tessaly::analysis
