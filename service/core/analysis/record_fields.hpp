#pragma once
// Lines that describe the record itself rather than work: "更新：5月27日（周三）", "Date: Tue 6 Oct 2026".
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// Whether the unit opens with a field of the record ("更新日期：", "复盘日期：", "Updated:", "下次例会：") whose
// value is a day: the day the record was written or a meeting is held, never a deadline. dates are the unit's
// due phrases.
bool opens_with_dated_field(const Doc& doc, Span unit, const std::vector<DuePhrase>& dates);

// Whether the block is the record's title: its first line, with more after it, said by nobody, in no list,
// and no sentence ("华东区销售周会 10月13日", "Warehouse Review - 28 April"). A first line that says something
// ("张伟负责联系供应商。") is no title.
bool is_title_line(const Doc& doc, const Block& b);

}  // namespace tessaly::analysis
