#pragma once
// The asker's turn after a reply: it may accept the day the reply offered and add urgency ("行 下周三 但是这个要
// 抓紧"), restate that day ("25号 行 那就25号", "Thursday's fine but no later than that") or counter with a
// day of its own ("年底前有点晚 二十五号之前做完"), which the one asked then accepts.
#include <optional>
#include <vector>

#include "analysis/analyzer.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/segmenter.hpp"
#include "analysis/task_rules.hpp"

namespace tessaly::analysis {

enum class CloseKind { kNone, kAccepts, kCounters };

// Words that push back on a day or offer another ("来不及", "有点晚", "could we", "is tight", "?").
bool pushes_back(const Doc& doc, Span s);

// "好 那就这样 散了吧 下午第一节别迟到", "行 今天就到这": a turn that closes the meeting settles nothing.
bool closes_meeting(const Doc& doc, Span s);

// How the asker's turn s (its words up to any new work of its own) settles the request.
// t: the task as agreed so far.
CloseKind asker_close_kind(const Doc& doc, Span s, const std::vector<DuePhrase>& dates, const TaskCandidate& t);

// The day the asker's close settles on: a counter's last limit, else the first day it restates; a bare weekday
// restating the day already agreed ("Thursday's fine" after "next Thursday") keeps that day.
std::optional<DuePhrase> close_day(CloseKind kind, const std::vector<DuePhrase>& dates, const TaskCandidate& t);

}  // namespace tessaly::analysis
