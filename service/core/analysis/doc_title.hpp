#pragma once
// A meeting's title and its header lines are labels, never tasks: the first line when it names the document
// ("注塑车间5月品质改善会 行动跟踪表", "Vessel Ops Review – Monday 8 June", "设计二组 daily stand-up｜10月13日"),
// and the lines of the header that give its date, place, chair or scribe ("更新日期：11月23日",
// "日期：5月12日  主持：邵建国", "Updated: 27 May").
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// Marks the title and header blocks label_only.
void mark_title_and_header(const Doc& doc, Segmentation& seg);

}  // namespace tessaly::analysis
