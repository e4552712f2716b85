#pragma once
// What makes a unit of text look like a task, and how urgent it is.
//
// The rules call a unit a task when nothing blocks it and it has a cue:
//   blocked: a question (ends in ？/?, or in 吗/么/嘛, or opens with 是否), an opinion (我觉得, I think), a
//     hypothetical (如果, 要是, if), a cancellation (取消, 不用, 不需要, cancelled), something already done
//     (已/已经, verb + 了 or verb + 完了/好了 with no word of the future, done/finished/already), a ticked
//     "- [x]" item, or a clause of meeting-flow talk (今天主要过一下..., 我们先对一下..., let's go over...);
//   cues: a to-do marker (an item under "待办：", "TODO:", "Action item"), a promise (我来, 我负责, I'll,
//     Tom will, 张伟负责), a verb of work (整理, 提交, 修复, send, review...) together with an owner, a date,
//     a request word or urgency, a request alone (需要, 请, please, need to), or an English imperative.
//
// The rules propose; task_features.hpp weighs what they found and decides, and gives the confidence.
#include <string>
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/names.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

struct CueScan {
  bool strong_verb = false;
  bool weak_verb = false;
  bool request = false;
  bool marker = false;
  std::size_t first_cue = 0;  // position of the first cue (valid when any())
  bool any() const { return strong_verb || weak_verb || request || marker; }
};
CueScan scan_cues(const Doc& doc, Span s);

bool is_question(const Doc& doc, Span sentence);
// A question put to a named person ("吕婷，…能发我吗？", "Ana, can you …?"): a request, read as one.
bool asks_named_person(const Doc& doc, Span sentence, const NameBook& names);
// A question that asks for work ("…能补齐吗？", "can you …?"): a request, if someone takes it on.
bool asks_for_work(const Doc& doc, Span sentence);
// A question asking for a volunteer ("哪位来跟进？", "Who can take this?").
bool asks_volunteer(const Doc& doc, Span sentence);
// A standing rule or announcement ("报销一律走新流程", "从下月起值班表改为两班倒", "From now on …").
bool is_standing_rule(const Doc& doc, Span sentence);
bool is_opinion_or_hypothetical(const Doc& doc, Span s);
// Either of the two above, in one pass: a sentence that gives no task whatever else it says.
bool is_opinion_or_rule(const Doc& doc, Span sentence);
bool is_done_or_cancelled(const Doc& doc, Span s);
bool is_meeting_flow(const Doc& doc, Span clause);  // "今天主要过一下发布计划" (flow_talk.cpp)
bool is_hedged(const Doc& doc, Span s);

struct PriorityFind {
  std::string priority = "medium";
  std::vector<Span> words;  // the words that said so, left out of the title
};
PriorityFind find_priority(const Doc& doc, Span s);

}  // namespace tessaly::analysis
