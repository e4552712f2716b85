/*
 * Supplies word tables for the text rules: each function hands out one list of phrases with a
 * small tag, and the meaning lies in which list a phrase is in and which tag it has. The functions
 * hold no logic and do not call each other; callers match a table against the text and act on the
 * tag of the hit. Each table is built on the first call, even if threads race for it, and is then
 * shared and constant. Some words stand in several lists, so a change in one list leaves the
 * others as they were.
 */
#include "analysis/words.hpp"

namespace tessaly::analysis::words {

// Tag 0 is no BlockerTag value: "if possible" or "有空的话" is a listed phrase that blocks nothing.
// "if possible" also begins with "if", which is kHypothetical, so the exemption holds only where
// the longer entry wins the match. The Chinese kDone verbs are listed with their 了: "提交了" reports,
// while the bare 提交 in "提交报告" may still ask for work and must not be added here.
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
      {U"要是", kHypothetical}, {U"万一", kHypothetical}, {U"假设", kHypothetical}, {U"倘若", kHypothetical},
      {U"若是", kHypothetical}, {U"if possible", 0}, {U"if needed", 0}, {U"if necessary", 0}, {U"有空的话", 0},
      {U"有时间的话", 0}, {U"if", kHypothetical}, {U"unless", kHypothetical}, {U"in case", kHypothetical},
      {U"suppose", kHypothetical}, {U"assuming", kHypothetical}, {U"取消", kCancelled}, {U"不用", kCancelled},
      {U"不需要", kCancelled}, {U"不必", kCancelled}, {U"无需", kCancelled}, {U"没必要", kCancelled}, {U"先不", kCancelled},
      {U"暂不", kCancelled}, {U"不做", kCancelled}, {U"搁置", kCancelled}, {U"cancel", kCancelled},
      {U"cancelled", kCancelled}, {U"canceled", kCancelled}, {U"no need", kCancelled}, {U"not needed", kCancelled},
      {U"not necessary", kCancelled}, {U"won't", kCancelled}, {U"will not", kCancelled}, {U"called off", kCancelled},
      {U"dropped", kCancelled}, {U"再说", kCancelled}, {U"再议", kCancelled}, {U"待定", kCancelled}, {U"暂定", kCancelled},
      {U"再看", kCancelled}, {U"on hold", kCancelled}, {U"postponed", kCancelled},
  };
  // clang-format on
  return lex;
}

// Entries overlap across the two tags: "低优先级" (kLow) has 优先 (kHigh) from its second character. A
// scan from the left that steps over a hit by its full length sees only kLow; one that tries each
// position would also find kHigh. Keep the longer negative forms when editing.
const Lexicon& priorities() {
  // clang-format off
  static const Lexicon lex{
      {U"紧急", kHigh}, {U"尽快", kHigh}, {U"马上", kHigh}, {U"立刻", kHigh}, {U"立即", kHigh}, {U"务必", kHigh}, {U"优先", kHigh},
      {U"高优", kHigh}, {U"加急", kHigh}, {U"第一时间", kHigh}, {U"十万火急", kHigh}, {U"p0", kHigh}, {U"p1", kHigh},
      {U"asap", kHigh}, {U"urgent", kHigh}, {U"urgently", kHigh}, {U"high priority", kHigh}, {U"immediately", kHigh},
      {U"critical", kHigh}, {U"不急", kLow}, {U"不着急", kLow}, {U"有空", kLow}, {U"有时间的话", kLow}, {U"顺便", kLow},
      {U"低优", kLow}, {U"低优先级", kLow}, {U"抽空", kLow}, {U"p3", kLow}, {U"p4", kLow}, {U"when you have time", kLow},
      {U"when i have time", kLow}, {U"when you get a chance", kLow}, {U"when i get a chance", kLow},
      {U"if time permits", kLow}, {U"low priority", kLow}, {U"no rush", kLow}, {U"nice to have", kLow},
      {U"whenever", kLow},
  };
  // clang-format on
  return lex;
}

// "if possible" is here as well as in blockers(), where its tag is 0: it softens a request without
// cancelling it.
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

// Longer forms stand beside their own beginnings: taking only 就是 out of "就是说" would leave a stray
// 说 in the title. 这个 is noise here but a pointer to the task before it in urgency.cpp, so that
// check has to read the document text and not a title.
const Lexicon& fillers() {
  // clang-format off
  static const Lexicon lex{
      {U"嗯嗯", 1}, {U"嗯", 1}, {U"啊", 1}, {U"呃", 1}, {U"额", 1}, {U"那个", 1}, {U"就是说", 1}, {U"就是", 1}, {U"然后", 1},
      {U"这个", 1}, {U"的话", 1}, {U"um", 1}, {U"uh", 1}, {U"umm", 1}, {U"er", 1}, {U"erm", 1}, {U"you know", 1},
      {U"basically", 1},
  };
  // clang-format on
  return lex;
}

// Some entries begin phrases that blockers() needs: 先 opens "先不" and 再 opens "再说", both
// kCancelled. Once the connector is stripped the cancellation can no longer be recognised, so look
// for blockers in the unstripped text.
const Lexicon& connectors() {
  // clang-format off
  static const Lexicon lex{
      {U"另外", 1}, {U"还有", 1}, {U"同时", 1}, {U"并且", 1}, {U"以及", 1}, {U"而且", 1}, {U"接下来", 1}, {U"之后", 1}, {U"后续", 1},
      {U"好的", 1}, {U"不过", 1}, {U"但是", 1}, {U"所以", 1}, {U"因此", 1}, {U"那么", 1}, {U"那", 1}, {U"就", 1}, {U"再", 1},
      {U"也", 1}, {U"先", 1}, {U"把", 1}, {U"去", 1}, {U"and", 1}, {U"also", 1}, {U"then", 1}, {U"so", 1}, {U"ok", 1},
      {U"okay", 1}, {U"well", 1}, {U"right", 1}, {U"yes", 1},
  };
  // clang-format on
  return lex;
}

// Example: in "下周上线了就通知客户" the words 上线了 alone are a kDone hit in blockers(), and 下周 shows that
// the launch is still to come. Short entries are also parts of other words, as 前 is of 前端, so a
// hit is a weak sign by itself.
const Lexicon& future_markers() {
  // clang-format off
  static const Lexicon lex{
      {U"要", 1}, {U"会", 1}, {U"将", 1}, {U"请", 1}, {U"需要", 1}, {U"记得", 1}, {U"负责", 1}, {U"来", 1}, {U"前", 1},
      {U"之前", 1}, {U"明天", 1}, {U"下周", 1}, {U"will", 1}, {U"'ll", 1}, {U"need", 1}, {U"needs", 1}, {U"please", 1},
      {U"by", 1}, {U"to get", 1}, {U"should", 1}, {U"must", 1},
  };
  // clang-format on
  return lex;
}

// The greetings "大家好" and "各位好" have tag 0 because they begin with the subjects 大家 and 各位, which
// have tag 1; test the tag, not just the presence of an entry. 我们 and 咱们 name no single owner
// here, yet replier_unit() looks for a unit name right after them.
const Lexicon& group_subjects() {
  // clang-format off
  static const Lexicon lex{
      {U"大家好", 0}, {U"各位好", 0}, {U"大家", 1}, {U"各组", 1}, {U"各位", 1}, {U"我们", 1}, {U"咱们", 1}, {U"所有人", 1}, {U"全体", 1}, {U"全员", 1}, {U"团队", 1},
      {U"各部门", 1}, {U"每个人", 1}, {U"大伙", 1}, {U"各团队", 1}, {U"everyone", 1}, {U"everybody", 1}, {U"we", 1},
      {U"we'll", 1}, {U"team", 1}, {U"the team", 1}, {U"all of us", 1}, {U"each team", 1}, {U"you all", 1},
      {U"let's", 1},
  };
  // clang-format on
  return lex;
}

// Number matters in the Latin entries: "actions" and "tasks" open a list, while "action" is only
// in heading_words().
const Lexicon& list_headers() {
  // clang-format off
  static const Lexicon lex{
      {U"待办", 1}, {U"待办事项", 1}, {U"待办清单", 1}, {U"行动项", 1}, {U"行动计划", 1}, {U"后续行动", 1}, {U"后续事项", 1}, {U"下一步", 1},
      {U"下一步计划", 1}, {U"跟进事项", 1}, {U"任务分配", 1}, {U"分工", 1}, {U"会后任务", 1}, {U"todo", 1}, {U"todos", 1}, {U"to do", 1},
      {U"to-do", 1}, {U"to-dos", 1}, {U"action items", 1}, {U"action item", 1}, {U"actions", 1}, {U"next steps", 1},
      {U"follow-ups", 1}, {U"follow ups", 1}, {U"tasks", 1},
  };
  // clang-format on
  return lex;
}

// Many entries start with a character that is also a surname (周报, 马上, 许多, 谢谢, 顾客), so before a
// colon they have the shape of a short personal name. "http" and "https" are here because a link
// has a colon too. When an ordinary word gets taken for a speaker, this is the list to extend.
const Lexicon& heading_words() {
  // clang-format off
  static const Lexicon lex{
      {U"注意", 1}, {U"备注", 1}, {U"时间", 1}, {U"地点", 1}, {U"议题", 1}, {U"主题", 1}, {U"结论", 1}, {U"决议", 1}, {U"参会人", 1},
      {U"参会人员", 1}, {U"与会人员", 1}, {U"记录人", 1}, {U"会议", 1}, {U"日期", 1}, {U"总结", 1}, {U"说明", 1}, {U"问题", 1}, {U"背景", 1},
      {U"目标", 1}, {U"议程", 1}, {U"事项", 1}, {U"提醒", 1}, {U"补充", 1}, {U"重点", 1}, {U"风险", 1}, {U"进展", 1}, {U"结果", 1},
      {U"附件", 1}, {U"缺席", 1}, {U"方案", 1}, {U"任务", 1}, {U"文档", 1}, {U"高优", 1}, {U"范围", 1}, {U"周报", 1}, {U"周会", 1},
      {U"万一", 1}, {U"于是", 1}, {U"金额", 1}, {U"付款", 1}, {U"许多", 1}, {U"谢谢", 1}, {U"严重", 1}, {U"周期", 1}, {U"何时", 1},
      {U"曾经", 1}, {U"马上", 1}, {U"顾客", 1}, {U"预算", 1}, {U"需求", 1}, {U"状态", 1}, {U"负责人", 1}, {U"截止", 1}, {U"截止日期", 1}, {U"责任人", 1}, {U"完成时间", 1}, {U"截止时间", 1},
      {U"执行人", 1}, {U"跟进人", 1}, {U"对接人", 1},
      {U"优先级", 1}, {U"note", 1}, {U"notes", 1}, {U"agenda", 1}, {U"date", 1}, {U"time", 1}, {U"attendees", 1},
      {U"summary", 1}, {U"decision", 1}, {U"decisions", 1}, {U"location", 1}, {U"subject", 1}, {U"re", 1},
      {U"update", 1}, {U"status", 1}, {U"risk", 1}, {U"risks", 1}, {U"owner", 1}, {U"due", 1}, {U"topic", 1},
      {U"action", 1}, {U"next", 1}, {U"goal", 1}, {U"goals", 1}, {U"background", 1}, {U"http", 1}, {U"https", 1},
      {U"priority", 1}, {U"deadline", 1}, {U"important", 1}, {U"warning", 1}, {U"ps", 1},
  };
  // clang-format on
  return lex;
}

// The digit is part of the entry, so each numbered label needs its own line, in both languages;
// the list goes up to 4. Words such as 测试 and 设计 are also everyday topics, and only their place
// before a colon makes them speakers.
const Lexicon& speaker_roles() {
  // clang-format off
  static const Lexicon lex{
      {U"主持人", 1}, {U"主持", 1}, {U"发言人", 1}, {U"产品经理", 1}, {U"项目经理", 1}, {U"产品", 1}, {U"研发", 1}, {U"开发", 1},
      {U"测试", 1}, {U"设计", 1}, {U"设计师", 1}, {U"运营", 1}, {U"市场", 1}, {U"销售", 1}, {U"财务", 1}, {U"法务", 1}, {U"客户", 1},
      {U"甲方", 1}, {U"乙方", 1}, {U"老板", 1}, {U"领导", 1}, {U"组长", 1}, {U"经理", 1}, {U"总监", 1}, {U"主管", 1}, {U"嘉宾", 1},
      {U"前端", 1}, {U"后端", 1}, {U"说话人1", 1}, {U"说话人2", 1}, {U"说话人3", 1}, {U"说话人4", 1}, {U"pm", 1}, {U"qa", 1},
      {U"ceo", 1}, {U"cto", 1}, {U"hr", 1}, {U"host", 1}, {U"chair", 1}, {U"moderator", 1}, {U"speaker 1", 1},
      {U"speaker 2", 1}, {U"speaker 3", 1}, {U"speaker 4", 1},
  };
  // clang-format on
  return lex;
}

// Short entries also begin unrelated words: 行 opens "行动项" and 对 opens "对接人". A hit shows an answer
// only together with the pause after it.
const Lexicon& replies() {
  static const Lexicon lex{{U"好", 1},   {U"行", 1},   {U"对", 1}, {U"是的", 1}, {U"没问题", 1},
                           {U"收到", 1}, {U"可以", 1}, {U"嗯", 1}, {U"sure", 1}, {U"yes", 1}};
  return lex;
}

}  // namespace tessaly::analysis::words
