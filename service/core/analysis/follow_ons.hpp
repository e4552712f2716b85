#pragma once
// What a turn or a line says after a task about that task alone is part of it, not a second task: who does it
// ("消防隐患必须马上整改，由综合科负责"), how urgent it is ("…；该管段为医院供水，务必优先处理", "This is a blocker
// for closing the review"), or what its "这个" points back to ("补一个实验 一帆 / 这个你来做吧").
#include <vector>

#include "analysis/extractor.hpp"
#include "analysis/roster.hpp"

namespace tessaly::analysis {

// Joins each such follow-on into the task before it in the same segment: the evidence runs on through it, and
// the owner, due date and priority it adds fill in what the task left open.
void join_follow_ons(const Doc& doc, std::vector<Found>& found);

// "杭总 三号墩的保温材料还差一半" / (杭总) "这个你今天就去换一家": a matter raised with no work in it, answered
// by the one it was put to, or by anyone pointing back at it ("那这个 小俞你盯一下"), handing the work out, is
// that task's start: the task's evidence starts where the matter was raised. Owners as the roster reads them.
// A task whose evidence lies inside another's is that task found twice ("好 我来牵头 周四前给您" inside the request
// it answers): it goes, and the due date or urgency it names that the other leaves open stays; its owner does
// not, since a fragment's owner is often a word misread ("if you get a minute").
// found is ordered by where the evidence starts.
void drop_tasks_found_twice(std::vector<Found>& found);

void join_raised_matters(const Doc& doc, const Segmentation& seg, const Roster& roster, std::vector<Found>& found);

}  // namespace tessaly::analysis
