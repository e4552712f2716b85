#pragma once
// Tasks agreed over several turns are one task. A request to someone ("吕婷，招标文件周二前能发我吗？"), that
// person's reply (accepting, or renegotiating the date: "周二来不及，周四行吗") and the asker's closing "可以"
// make one task whose evidence spans the turns, due on the date finally agreed, urgent when the reply says so
// ("这个今晚前务必处理掉"). A reply's own acceptance ("收到，马上弄") is no second task. A question asking
// for a volunteer ("哪位来跟进？") answered with "我来跟吧" is a task of the one who answered.
#include <vector>

#include "analysis/extractor.hpp"
#include "analysis/roster.hpp"

namespace tessaly::analysis {

// A turn that opens by accepting ("好的", "收到", "OK", "on it").
bool opens_with_acceptance(const Doc& doc, Span s);

// A turn that, after any acceptance and fillers, moves on to another matter ("好 还有…", "ok next, the budget").
bool turn_moves_on(const Doc& doc, Span s);
// Work of its own said on the way ("另外…", "顺便…", "also…"), not the work of the task it follows.
bool adds_own_work(const Doc& doc, const TaskCandidate& t);

// Turns that start at or after `until` (the end of a re-parsed range) are not read: the range is the text.
void merge_turns(const Doc& doc, const Segmentation& seg, const Roster& roster, Date base, std::size_t until,
                 const std::vector<OpenAsk>& asks, std::vector<Found>& found);

}  // namespace tessaly::analysis
