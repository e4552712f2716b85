#pragma once
// Who speaks under a generic label ("发言人3", "Speaker 2"). A transcript shows it in two ways: the speaker
// names themselves when answering ("好 费晓东这就去", "好的 郑雨 明白"), or one turn addresses someone
// ("小费 你今天下班前…", "Rachel, can you…") and the next turn, by another label, answers. The label then reads
// as that person wherever it owns a task; a label shown to be two people stays as it is.
#include "analysis/roster.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// Names said by speakers about themselves join the roster.
void add_self_named_speakers(const Doc& doc, const Segmentation& seg, Roster& roster);

// Labels answered as someone addressed; run after the roster has filled the name book.
void learn_addressed_speakers(const Doc& doc, const Segmentation& seg, Roster& roster);

}  // namespace tessaly::analysis
