#pragma once
// One item of a list or one decision of the minutes is one task, even when its owner, date or urgency comes in
// a clause of its own after the work: "档案室消防隐患必须马上整改，由综合科负责，今天下班前完成", "提交深化设计图，
// 冉总要求务必在下周五前报审", "包装盒二次询价；殷厂长特别交代这个优先处理", "Chase the invoices. Owner: Laura.
// Urgent, the auditors flagged them", "Trust deadline 19 June". Such a tail joins the task before it.
#include <cstddef>
#include <vector>

#include "analysis/extractor.hpp"

namespace tessaly::analysis {

// Joins the tails among out[first, end) (the tasks of one block, in text order) into the task before each.
void join_item_tails(const Doc& doc, std::vector<Found>& out, std::size_t first);

}  // namespace tessaly::analysis
