// Headings, to-do list headings, speaker roles and group subjects: words that label or address, not work.
#include "analysis/words.hpp"

namespace tessaly::analysis::words {

// The two greetings carry tag 0 and the rest tag 1. In "大家好" the longer entry is tried before
// "大家", so the hit has length 3 and tag 0: it still converts to true, and a caller has to test the
// tag to tell a greeting from a group being addressed. Taking out the greetings would let "大家"
// match there with tag 1.
const Lexicon& group_subjects() {
  // clang-format off
  static const Lexicon lex{
      {U"大家好", 0}, {U"各位好", 0}, {U"大家", 1}, {U"各组", 1}, {U"各位", 1}, {U"我们", 1}, {U"咱们", 1}, {U"所有人", 1}, {U"all", 1}, {U"全体成员", 1}, {U"每人", 1}, {U"各位老师", 1}, {U"各位家长", 1}, {U"全体", 1}, {U"全员", 1}, {U"团队", 1},
      {U"各部门", 1}, {U"每个人", 1}, {U"大伙", 1}, {U"各团队", 1}, {U"everyone", 1}, {U"everybody", 1}, {U"we", 1},
      {U"we'll", 1}, {U"team", 1}, {U"the team", 1}, {U"all of us", 1}, {U"each team", 1}, {U"you all", 1},
      {U"let's", 1},
  };
  // clang-format on
  return lex;
}

const Lexicon& list_headers() {
  // clang-format off
  static const Lexicon lex{
      {U"待办", 1}, {U"待办事项", 1}, {U"待办清单", 1}, {U"行动项", 1}, {U"行动计划", 1}, {U"后续行动", 1}, {U"后续事项", 1}, {U"下一步", 1},
      {U"下一步计划", 1}, {U"跟进事项", 1}, {U"任务分配", 1}, {U"分工", 1}, {U"会后任务", 1}, {U"todo", 1}, {U"todos", 1}, {U"to do", 1},
      {U"to-do", 1}, {U"to-dos", 1}, {U"action items", 1}, {U"action item", 1}, {U"actions", 1}, {U"next steps", 1},
      {U"follow-ups", 1}, {U"follow ups", 1}, {U"follow-up", 1}, {U"follow up", 1}, {U"follow-up actions", 1},
      {U"follow-up items", 1}, {U"tasks", 1},
  };
  // clang-format on
  return lex;
}

// Not every entry is a heading: "万一", "于是", "许多" and "谢谢" are everyday words whose first character
// is also a common surname. "http" and "https" are here as well; name_colon_at reads the start of
// a web address as the name "http" followed by a colon.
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

// The numbered speakers are whole entries, space included: "speaker 2" matches with length 9,
// while "speaker 7" gets only the 7 of "speaker", and contains finds no entry for it at all.
// Entries are lower case because matching folds nothing itself.
const Lexicon& speaker_roles() {
  // clang-format off
  static const Lexicon lex{
      {U"主持人", 1}, {U"主持", 1}, {U"发言人", 1}, {U"产品经理", 1}, {U"项目经理", 1}, {U"产品", 1}, {U"研发", 1}, {U"开发", 1},
      {U"测试", 1}, {U"设计", 1}, {U"设计师", 1}, {U"运营", 1}, {U"市场", 1}, {U"销售", 1}, {U"财务", 1}, {U"法务", 1}, {U"客户", 1},
      {U"甲方", 1}, {U"乙方", 1}, {U"老板", 1}, {U"领导", 1}, {U"组长", 1}, {U"经理", 1}, {U"总监", 1}, {U"主管", 1}, {U"嘉宾", 1},
      {U"前端", 1}, {U"后端", 1}, {U"说话人1", 1}, {U"说话人2", 1}, {U"说话人3", 1}, {U"说话人4", 1}, {U"pm", 1}, {U"qa", 1},
      {U"ceo", 1}, {U"cto", 1}, {U"hr", 1}, {U"host", 1}, {U"chair", 1}, {U"moderator", 1}, {U"speaker 1", 1},
      {U"speaker", 1}, {U"说话人", 1}, {U"speaker 2", 1}, {U"speaker 3", 1}, {U"speaker 4", 1},
  };
  // clang-format on
  return lex;
}

}  // namespace tessaly::analysis::words
