// What keeps a clause from being a task, or makes it uncertain: done, opinion, hypothetical, cancelled,
// hedged; and the words of the future that turn "verb + 了" back into a plan.
#include "analysis/words.hpp"

namespace tessaly::analysis::words {

// The tag gives the reason a phrase counts against a task; 0 marks a longer phrase that contains a
// blocking word without its effect. "if" is kHypothetical, but "if you have time" is 0. 待定 is
// kCancelled, but 时间待定, 4 code points against 2, is 0: an open time does not call off the work.
// Longer phrases also change the reason, as 取消 is kCancelled and 取消，改为 is kRule. Some entries
// override a cue of action_cues() in meaning: "must" asks for work there, "must be" states a rule
// here. Before adding a short phrase, look for longer ones that contain it.
const Lexicon& blockers() {
  // clang-format off
  static const Lexicon lex{
      {U"已经", kDone}, {U"已", kDone}, {U"完成了", kDone}, {U"做完了", kDone}, {U"搞定了", kDone}, {U"弄好了", kDone},
      {U"做好了", kDone}, {U"解决了", kDone}, {U"上线了", kDone}, {U"发布了", kDone}, {U"提交了", kDone}, {U"修复了", kDone},
      {U"done", kDone}, {U"finished", kDone}, {U"completed", kDone}, {U"already", kDone}, {U"has been", kDone},
      {U"have been", kDone}, {U"was done", kDone}, {U"我觉得", kOpinion}, {U"我认为", kOpinion}, {U"我感觉", kOpinion},
      {U"个人觉得", kOpinion}, {U"个人认为", kOpinion}, {U"我个人觉得", kOpinion}, {U"我猜", kOpinion}, {U"我的看法", kOpinion},
      {U"i think", kOpinion}, {U"i feel", kOpinion}, {U"i believe", kOpinion}, {U"in my opinion", kOpinion},
      {U"imo", kOpinion}, {U"i guess", kOpinion}, {U"如果", kHypothetical}, {U"假如", kHypothetical},
      {U"要是", kHypothetical}, {U"主要", 0}, {U"万一", kHypothetical}, {U"假设", kHypothetical}, {U"倘若", kHypothetical},
      {U"若是", kHypothetical}, {U"if possible", 0}, {U"if needed", 0}, {U"if necessary", 0}, {U"有空的话", 0},
      {U"有时间的话", 0}, {U"if anyone has time", 0}, {U"if anyone's free", 0}, {U"if you get a chance", 0},
      {U"if i get time", 0}, {U"if i get a chance", 0}, {U"if you have time", 0}, {U"if time permits", 0},
      {U"if you can", 0}, {U"if i have time", 0}, {U"if i get time", 0}, {U"if i have a spare", 0}, {U"if anyone has time", 0}, {U"if anyone has a spare", 0}, {U"if someone has time", 0}, {U"if you get time", 0}, {U"if anyone's free", 0}, {U"if anyone is free", 0}, {U"if you're free", 0}, {U"if i have a spare moment", 0}, {U"if time allows", 0}, {U"if somebody has time", 0}, {U"if anyone gets a chance", 0}, {U"if you get a minute", 0}, {U"时间待定", 0}, {U"日期待定", 0}, {U"时间另行通知", 0}, {U"if", kHypothetical}, {U"unless", kHypothetical}, {U"in case", kHypothetical},
      {U"suppose", kHypothetical}, {U"assuming", kHypothetical}, {U"取消", kCancelled}, {U"不用", kCancelled},
      {U"不需要", kCancelled}, {U"不必", kCancelled}, {U"无需", kCancelled}, {U"没必要", kCancelled}, {U"先不", kCancelled},
      {U"暂不", kCancelled}, {U"不做", kCancelled}, {U"搁置", kCancelled}, {U"cancel", kCancelled},
      {U"cancelled", kCancelled}, {U"canceled", kCancelled}, {U"no need", kCancelled}, {U"not needed", kCancelled},
      {U"not necessary", kCancelled}, {U"won't", kCancelled}, {U"will not", kCancelled}, {U"called off", kCancelled},
      {U"dropped", kCancelled}, {U"再说", kCancelled}, {U"再议", kCancelled}, {U"待定", kCancelled}, {U"暂定", kCancelled},
      {U"再看", kCancelled}, {U"on hold", kCancelled}, {U"postponed", kCancelled},
      // Put off or left open.
      {U"不列为", kCancelled}, {U"只讨论", kCancelled}, {U"不定分工", kCancelled}, {U"暂不安排", kCancelled},
      {U"下次再议", kCancelled}, {U"延后讨论", kCancelled}, {U"改天再", kCancelled}, {U"暂缓", kCancelled},
      {U"押后", kCancelled}, {U"以后再说", kCancelled}, {U"回头再说", kCancelled}, {U"再定", kCancelled},
      {U"待议", kCancelled}, {U"另行通知", kCancelled}, {U"postpone", kCancelled}, {U"defer", kCancelled},
      {U"deferred", kCancelled}, {U"park this", kCancelled}, {U"parked", kCancelled},
      {U"table this", kCancelled}, {U"not an action item", kCancelled}, {U"later discussion", kCancelled},
      {U"next time", kCancelled},
      // Proposals nobody took on.
      {U"要不", kOpinion}, {U"要不我们", kOpinion}, {U"不如", kOpinion}, {U"可以考虑", kOpinion}, {U"我在想", kOpinion},
      {U"是不是可以", kOpinion}, {U"我提议", kOpinion}, {U"建议考虑", kOpinion}, {U"i wonder", kOpinion},
      {U"how about", kOpinion}, {U"what if", kOpinion}, {U"why don't we", kOpinion}, {U"we could", kOpinion},
      {U"maybe we should", kOpinion}, {U"should we", kOpinion}, {U"i'd suggest", kOpinion}, {U"i suggest", kOpinion},
      {U"我建议", kOpinion},
      // Work in progress, reported.
      {U"正在", kStatus}, {U"进行中", kStatus}, {U"目前进度", kStatus}, {U"进度是", kStatus}, {U"进展顺利", kStatus},
      {U"还在", kStatus}, {U"在做", kStatus}, {U"推进中", kStatus}, {U"in progress", kStatus}, {U"on track", kStatus},
      {U"is working on", kStatus}, {U"i'm working on", kStatus}, {U"are working on", kStatus},
      {U"i've been", kStatus}, {U"we've been", kStatus}, {U"we've", kStatus}, {U"i've", kStatus},
      {U"is underway", kStatus}, {U"目前", kStatus}, {U"wrapped up", kDone}, {U"is merged", kDone},
      {U"it's merged", kDone}, {U"was merged", kDone}, {U"got merged", kDone}, {U"shipped", kDone},
      {U"went live", kDone}, {U"is live", kDone}, {U"was fixed", kDone}, {U"was deployed", kDone},
      // Standing rules and announcements.
      {U"一律", kRule}, {U"即日起", kRule}, {U"今后", kRule}, {U"不得", kRule}, {U"禁止", kRule}, {U"严禁", kRule},
      {U"统一改为", kRule}, {U"起改为", kRule}, {U"起实行", kRule}, {U"起执行", kRule}, {U"起生效", kRule},
      {U"以后每", kRule}, {U"from now on", kRule}, {U"going forward", kRule}, {U"effective immediately", kRule},
      {U"as a rule", kRule}, {U"must be", kRule}, {U"changes to", kRule}, {U"as before", kRule},
      {U"are to be", kRule}, {U"from next month", kRule}, {U"from next week", kRule}, {U"下月起", kRule},
      {U"下周起", kRule}, {U"本月起", kRule}, {U"下个月起", kRule}, {U"明天起", kRule}, {U"今天起", kRule},
      {U"本周起", kRule}, {U"下学期起", kRule}, {U"记得参加", kRule}, {U"准时参加", kRule}, {U"别迟到", kRule},
      {U"不要迟到", kRule}, {U"准时参会", kRule}, {U"取消，改为", kRule}, {U"通知：", kRule}, {U"通知:", kRule}, {U"公告：", kRule}, {U"公司通知", kRule},
      {U"学校通知", kRule}, {U"所里通知", kRule}, {U"院办通知", kRule}, {U"强调，", kRule}, {U"公司规定", kRule}, {U"取消,改为", kRule}, {U"无其他事项", kNoAction}, {U"放到下个", kCancelled}, {U"放到下一", kCancelled}, {U"提醒：", kRule}, {U"没有其他需要", kNoAction}, {U"没有其他", kNoAction},
      {U"长期执行", kRule}, {U"长期的要求", kRule}, {U"长期要求", kRule}, {U"本月开始，", kRule},
      {U"下个月开始所有", kRule}, {U"先不定", kCancelled}, {U"会再讨论", kCancelled}, {U"周再讨论", kCancelled}, {U"次再讨论", kCancelled}, {U"后再讨论", kCancelled},
      {U"月再讨论", kCancelled}, {U"agreed not to", kCancelled},
      {U"not something we can decide", kCancelled}, {U"suggested", kOpinion}, {U"想申请", kOpinion},
      {U"我想", kOpinion}, {U"我们能不能", kOpinion}, {U"听取了", kDone}, {U"went out", kDone}, {U"没有其他事项", kNoAction}, {U"starting next", kRule}, {U"is moving to", kRule}, {U"will be held", kRule},
      // Nothing to follow up.
      {U"没有需要跟进", kNoAction}, {U"没有待办", kNoAction}, {U"无待办", kNoAction}, {U"暂无", kNoAction},
      {U"没有行动项", kNoAction}, {U"无行动项", kNoAction}, {U"没有新的任务", kNoAction}, {U"没有遗留", kNoAction},
      {U"无需跟进", kNoAction}, {U"没有需要", kNoAction}, {U"no action items", kNoAction}, {U"no action item", kNoAction},
      {U"nothing to follow up", kNoAction}, {U"no follow-ups", kNoAction}, {U"no follow ups", kNoAction},
      {U"no new tasks", kNoAction}, {U"no open items", kNoAction}, {U"none", kNoAction}, {U"n/a", kNoAction},
  };
  // clang-format on
  return lex;
}

// There is only one kind of hedge, so the tag is 1 throughout. A phrase may stand both here and in
// blockers() with different effect: "if possible" has tag 0 there, which keeps its "if" from
// counting as kHypothetical, and 1 here, so it still counts as doubt. Both entries are needed to
// read "send the draft if possible" as an uncertain task: without the one there the bare "if"
// would hit, and without this one the sentence would contain no hedge. "maybe" is similar: alone
// it is a hedge, while "maybe we should" is also kOpinion in blockers().
const Lexicon& hedges() {
  // clang-format off
  static const Lexicon lex{
      {U"可能", 1}, {U"也许", 1}, {U"或许", 1}, {U"看看", 1}, {U"考虑", 1}, {U"尽量", 1}, {U"大概", 1}, {U"试试", 1}, {U"试着", 1},
      {U"争取", 1}, {U"看情况", 1}, {U"有机会", 1}, {U"说不定", 1}, {U"maybe", 1}, {U"might", 1}, {U"try", 1}, {U"perhaps", 1},
      {U"possibly", 1}, {U"consider", 1}, {U"probably", 1}, {U"hopefully", 1}, {U"see if", 1}, {U"could", 1},
      {U"if possible", 1},
  };
  // clang-format on
  return lex;
}

// blockers() lists 完成了 as kDone, yet beside a word such as 明天 it can speak of something still to
// come. Tag 0 marks words that contain a marker but say nothing of the future: 会 is a marker,
// while 会议 and 周会 are meetings; 前 is one, while 前天 and 以前 lie in the past. By length, 之前已经 with 4
// code points goes before 之前 with 2, which turns a deadline into something already done. 周会 and 以前
// begin ahead of the marker inside them, so they help only as long as the search does not look
// again within a hit.
const Lexicon& future_markers() {
  // clang-format off
  static const Lexicon lex{
      {U"要", 1}, {U"会", 1}, {U"将", 1}, {U"请", 1}, {U"需要", 1}, {U"记得", 1}, {U"负责", 1}, {U"来", 1}, {U"前", 1},
      {U"之前", 1}, {U"明天", 1}, {U"下周", 1}, {U"会议", 0}, {U"例会", 0}, {U"周会", 0}, {U"开会", 0}, {U"会上", 0},
      {U"会场", 0}, {U"前天", 0}, {U"以前", 0}, {U"之前已经", 0}, {U"will", 1}, {U"'ll", 1}, {U"need", 1}, {U"needs", 1}, {U"please", 1},
      {U"by", 1}, {U"to get", 1}, {U"should", 1}, {U"must", 1},
  };
  // clang-format on
  return lex;
}

// Words that make a statement cover everybody or everything. The lists overlap in places: 一律 is
// also kRule in blockers(), and 都要 contains the future marker 要, so one clause can hit in several
// of them. The space at the end of "all " belongs to the entry: it keeps "allow" and "allocate"
// from matching, and "all" right before a comma does not match either.
const Lexicon& universal_words() {
  static const Lexicon lex{{U"所有", 1}, {U"一律", 1}, {U"都要", 1}, {U"全部", 1}, {U"all ", 1}, {U"every", 1}};
  // The reference stays valid until the program exits, because the lexicon is a function static.
  // The first call builds it, and the language makes other threads that call meanwhile wait for
  // it.
  return lex;
}

}  // namespace tessaly::analysis::words
