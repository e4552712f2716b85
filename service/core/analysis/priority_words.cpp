// Words of urgency and of its absence.
#include "analysis/words.hpp"

namespace tessaly::analysis::words {

// The tag is the verdict: kHigh, kLow, or 0 for a phrase that says neither. Several calm phrases
// hold an urgent one, as "不紧急" holds "紧急" and "no blockers" holds "blocker", so they need entries
// of their own; drop one and only the urgent word inside it is left to find. Before adding a cue,
// look for its negated forms. Latin entries are in lower case, with variants such as "没有 blocker"
// and "没有blocker" listed apart.
const Lexicon& priorities() {
  // clang-format off
  static const Lexicon lex{
      {U"紧急", kHigh}, {U"尽快", kHigh}, {U"马上", kHigh}, {U"立刻", kHigh}, {U"立即", kHigh}, {U"务必", kHigh},
      {U"优先处理", kHigh}, {U"优先安排", kHigh}, {U"优先解决", kHigh}, {U"优先级最高", kHigh}, {U"最高优先级", kHigh},
      {U"高优先级", kHigh}, {U"优先级高", kHigh}, {U"高优", kHigh}, {U"加急", kHigh}, {U"第一时间", kHigh},
      {U"十万火急", kHigh}, {U"比较急", kHigh}, {U"很急", kHigh}, {U"挺急", kHigh}, {U"急需", kHigh}, {U"着急", kHigh},
      {U"抓紧", kHigh}, {U"不能拖", kHigh}, {U"别拖", kHigh}, {U"不要拖", kHigh}, {U"火速", kHigh}, {U"p0", kHigh},
      {U"asap", kHigh}, {U"urgent", kHigh}, {U"urgently", kHigh}, {U"high priority", kHigh}, {U"top priority", kHigh},
      {U"immediately", kHigh}, {U"right away", kHigh}, {U"as soon as possible", kHigh}, {U"blocker", kHigh},
      {U"blocking", kHigh}, {U"不能再拖", kHigh}, {U"别再拖", kHigh}, {U"要紧", kHigh}, {U"安全隐患", kHigh},
      {U"safety risk", kHigh}, {U"刻不容缓", kHigh}, {U"也急", kHigh}, {U"有点急", kHigh}, {U"挺急的", kHigh},
      {U"a matter of urgency", kHigh}, {U"as a priority", kHigh},
      {U"if you get a chance", kLow}, {U"if you get the chance", kLow}, {U"if anyone has a moment", kLow},
      {U"if you have a moment", kLow},
      {U"不急", kLow}, {U"不着急", kLow}, {U"不用急", kLow}, {U"不赶", kLow}, {U"有空", kLow}, {U"有时间", kLow},
      {U"有时间的话", kLow}, {U"顺便", kLow}, {U"顺手", kLow}, {U"低优", kLow}, {U"低优先级", kLow}, {U"优先级低", kLow},
      {U"不强求", kLow}, {U"抽空", kLow}, {U"闲下来", kLow}, {U"p3", kLow}, {U"p4", kLow}, {U"when you have time", kLow},
      {U"when i have time", kLow}, {U"when you get a chance", kLow}, {U"when i get a chance", kLow},
      {U"if time permits", kLow}, {U"low priority", kLow}, {U"no rush", kLow}, {U"not urgent", kLow},
      {U"nice to have", kLow}, {U"whenever", kLow}, {U"if you have time", kLow}, {U"if i have time", kLow}, {U"if i get time", kLow}, {U"if i have a spare", kLow}, {U"if anyone has time", kLow}, {U"if anyone has a spare", kLow}, {U"if someone has time", kLow}, {U"if you get time", kLow}, {U"if anyone's free", kLow}, {U"if anyone is free", kLow}, {U"if you're free", kLow}, {U"if i have a spare moment", kLow}, {U"if time allows", kLow}, {U"if somebody has time", kLow}, {U"if anyone gets a chance", kLow}, {U"if you get a minute", kLow}, {U"no hurry", kLow},
      // Words that hold a cue but are none: ordering things, and grades of an incident.
      {U"优先考虑", 0}, {U"优先级", 0}, {U"不紧急", kLow}, {U"不太急", kLow}, {U"紧急程度", 0},
      // A stand-up's "no blockers" reports that nothing is stuck.
      {U"没有 blocker", 0}, {U"没有blocker", 0}, {U"没 blocker", 0}, {U"无 blocker", 0}, {U"no blocker", 0},
      {U"no blockers", 0}, {U"not a blocker", 0}, {U"not blocking", 0}, {U"nothing blocking", 0},
      {U"没有 blocking", 0},
  };
  // clang-format on
  return lex;
}

// Each tag is 1, so a hit says only that such a word is there. "级" is a single character that also
// ends "优先级", so it means a grade only where the words around it say so.
const Lexicon& incident_words() {
  // clang-format off
  static const Lexicon lex{
      {U"故障", 1}, {U"事故", 1}, {U"告警", 1}, {U"级", 1}, {U"问题", 1}, {U"事件", 1}, {U"incident", 1}, {U"outage", 1},
      {U"alert", 1}, {U"bug", 1}, {U"level", 1},
  };
  // clang-format on
  return lex;
}

// Kept apart from priorities(), which has neither word: "必须" or "must" gets no kHigh there, unlike
// "务必".
const Lexicon& must_words() {
  static const Lexicon lex{{U"必须", 1}, {U"must", 1}};
  return lex;
}

// What can stand beside a must word: danger, or a deadline today. "两点前必须全部做好" has "必须" in
// must_words() and "点前" here. The four clock endings are all needed, since "两点半前" does not contain
// "点前", nor does "两点之前". "安全" and "隐患" alone are listed only here, while "安全隐患" together is
// already kHigh in priorities().
const Lexicon& must_contexts() {
  // clang-format off
  static const Lexicon lex{
      {U"隐患", 1}, {U"安全", 1}, {U"今天", 1}, {U"今晚", 1}, {U"当天", 1}, {U"today", 1}, {U"tonight", 1},
      // "两点前必须全部做好": a time of day with no day is today.
      {U"点前", 1}, {U"点之前", 1}, {U"点半前", 1}, {U"点半之前", 1},
  };
  // clang-format on
  return lex;
}

}  // namespace tessaly::analysis::words
