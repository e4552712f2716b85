#pragma once
// Stand-ups and other rounds where each person reports their own work: a line said there with no subject
// ("今天做登录页适配，明天提测") is the speaker's plan; work done or under way ("我在整理热线数据，进展正常",
// "still on the migration, on track") is a status report, unless a plan follows it in the same line
// ("我在做迁移，今天迁完剩下的三台"), which is then the task.
#include <cstddef>

#include "analysis/chars.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// Whether the meeting names itself a stand-up in its first lines ("每日站会", "早会", "Daily standup").
bool is_standup_meeting(const Doc& doc);

// Marks the blocks whose speaker reports their own work (Block::own_report): every turn of a stand-up, and
// the items under a person's heading ("Leo：" alone on a line, then "- …" items).
void mark_own_reports(const Doc& doc, Segmentation& seg);

// Whether a subjectless unit of one's own report is one's plan: not a call to whoever is free ("有时间的话谁顺手…",
// "If anyone's free…"), nor a word on the turn before ("耗材这个比较急，明天上午一定报上去").
bool own_plan(const Doc& doc, Span unit);

// Within unit [start, end): where a plan begins after a status clause ("…迁移，今天迁完…" → "今天…"), or npos.
std::size_t plan_after_status(const Doc& doc, Span unit);

// A status report with no plan in it: work under way said as such ("我在整理…", "进展正常", "on track").
bool reports_status(const Doc& doc, Span unit);

}  // namespace tessaly::analysis
