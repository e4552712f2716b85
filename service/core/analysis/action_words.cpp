/*
 * Supplies the word lists that tell a clause about work to do from other talk.
 * responsibility_verbs() is the one source for verbs of being in charge: responsibility_lexicon()
 * holds them alone, is_responsibility_verb() tests a single word against that, and action_cues()
 * adds them to its own phrases. A verb added to the source therefore reaches both lexicons. The
 * list and the lexicons are function statics, built on first use and then shared, so building one
 * from another does not depend on the order in which source files are initialised.
 */
#include "analysis/words.hpp"

namespace tessaly::analysis::words {

// The views point at string literals, which live as long as the program, so nothing has to be
// copied. Sizes count code points: 负责 has size 2. A new verb also calls for a look at the nouns
// built on it: 负责人 and 跟进人 have tag 0 in action_cues() because they name a person, and would
// otherwise hit as 负责 and 跟进.
const std::vector<std::u32string_view>& responsibility_verbs() {
  static const std::vector<std::u32string_view> list = {U"负责", U"牵头", U"跟进", U"主导",
                                                        U"统筹", U"主抓", U"分管", U"主笔"};
  return list;
}

const Lexicon& responsibility_lexicon() {
  // The first argument, for phrases with tags of their own, is empty; the verbs come in as plain
  // words sharing tag 1. The tag thus says only that one of them matched, while in action_cues()
  // the same verbs carry kStrongVerb to set them apart from weaker cues.
  static const Lexicon lex({}, responsibility_verbs(), 1);
  return lex;
}

// True only when the whole word is one of the verbs. The match is tried at position 0 and may end
// before the word does, so its length has to be compared: 负责 gives a hit of 2 against a size of 2
// and passes, 负责人 gives 2 against 3 and fails. In 我负责 the verb starts at 1 and is not found.
bool is_responsibility_verb(std::u32string_view word) {
  const LexHit h = responsibility_lexicon().match_at(word, 0);
  return h && h.length == word.size();
}

// The tag grades a cue, and a longer phrase overrides a shorter one inside it: 发 is kWeakVerb, 发布
// is kStrongVerb, 发布会 is an event and has 0. Likewise 请 is kRequest, 请假 is 0 and 申请 is
// kStrongVerb. A new short verb therefore needs entries for the common words that contain it, as 改
// has 改变 and 改版. Spellings are separate entries, such as "follow up" and "follow-up", and English
// ones are in lower case. The colon in "action:" keeps the bare word from being a marker.
const Lexicon& action_cues() {
  // clang-format off
  static const Lexicon lex{{
      {U"整理", kStrongVerb}, {U"提交", kStrongVerb}, {U"准备", kStrongVerb},
      {U"安排", kStrongVerb}, {U"确认", kStrongVerb}, {U"联系", kStrongVerb}, {U"修复", kStrongVerb}, {U"上线", kStrongVerb},
      {U"输出", kStrongVerb}, {U"完成", kStrongVerb}, {U"推进", kStrongVerb}, {U"对接", kStrongVerb}, {U"评审", kStrongVerb},
      {U"更新", kStrongVerb}, {U"发布", kStrongVerb}, {U"处理", kStrongVerb}, {U"调研", kStrongVerb}, {U"测试", kStrongVerb},
      {U"编写", kStrongVerb}, {U"撰写", kStrongVerb}, {U"发送", kStrongVerb}, {U"发给", kStrongVerb}, {U"同步", kStrongVerb},
      {U"沟通", kStrongVerb}, {U"排查", kStrongVerb}, {U"优化", kStrongVerb}, {U"补充", kStrongVerb}, {U"提供", kStrongVerb},
      {U"检查", kStrongVerb}, {U"落实", kStrongVerb}, {U"部署", kStrongVerb}, {U"开发", kStrongVerb}, {U"实现", kStrongVerb},
      {U"协调", kStrongVerb}, {U"组织", kStrongVerb}, {U"汇总", kStrongVerb}, {U"梳理", kStrongVerb}, {U"验证", kStrongVerb},
      {U"制定", kStrongVerb}, {U"起草", kStrongVerb}, {U"修改", kStrongVerb}, {U"调整", kStrongVerb}, {U"解决", kStrongVerb},
      {U"预约", kStrongVerb}, {U"通知", kStrongVerb}, {U"反馈", kStrongVerb}, {U"回复", kStrongVerb}, {U"核对", kStrongVerb},
      {U"交付", kStrongVerb}, {U"搭建", kStrongVerb}, {U"迁移", kStrongVerb}, {U"上传", kStrongVerb}, 
      {U"预订", kStrongVerb}, {U"订", kWeakVerb}, {U"重构", kStrongVerb}, {U"设计", kStrongVerb}, {U"规划", kStrongVerb},
      {U"演示", kStrongVerb}, {U"分享", kStrongVerb}, {U"合并", kStrongVerb}, {U"合入", kStrongVerb}, {U"合进", kStrongVerb},
      {U"提测", kStrongVerb}, {U"联调", kStrongVerb}, {U"压测", kStrongVerb}, {U"复盘", kStrongVerb}, {U"排期", kWeakVerb},
      {U"merge", kStrongVerb}, {U"修", kWeakVerb}, {U"修掉", kStrongVerb}, {U"看一下", kWeakVerb}, {U"查一下", kWeakVerb},
      {U"弄", kWeakVerb}, {U"搞", kWeakVerb}, {U"讨论", kWeakVerb}, {U"研究", kWeakVerb}, {U"写", kWeakVerb},
      {U"发", kWeakVerb}, {U"做", kWeakVerb}, {U"出一版", kStrongVerb}, {U"改", kWeakVerb}, {U"补", kWeakVerb},
      {U"约", kWeakVerb}, {U"需要", kRequest}, {U"必须", kRequest}, {U"务必", kRequest}, {U"记得", kRequest}, {U"请", kRequest},
      {U"麻烦", kRequest}, {U"要把", kRequest}, {U"要在", kRequest}, {U"交给", kRequest}, {U"帮忙", kRequest},
      // Words that contain a cue but are none: tag 0 wins by being longer.
      {U"负责人", 0}, {U"责任人", 0}, {U"跟进人", 0}, {U"对接人", 0}, {U"请假", 0}, {U"请问", 0}, {U"申请", kStrongVerb}, {U"很麻烦", 0}, {U"太麻烦", 0}, {U"比较麻烦", 0}, {U"麻烦的", 0}, {U"发现", 0}, {U"发生", 0},
      {U"发展", 0}, {U"大约", 0}, {U"订单", 0}, {U"做法", 0}, {U"改变", 0}, {U"补贴", 0}, {U"写法", 0}, {U"约定", 0}, {U"出发", 0},
      {U"发言", 0}, {U"研发", 0},
      // Nouns that start with or end in a verb of work: "测试环境周五维护", "上线计划下周定", "负责性能测试".
      {U"测试环境", 0}, {U"测试计划", 0}, {U"测试报告", 0}, {U"测试用例", 0}, {U"测试数据", 0}, {U"测试结果", 0},
      {U"测试同学", 0}, {U"测试阶段", 0}, {U"性能测试", 0}, {U"回归测试", 0}, {U"压力测试", 0}, {U"集成测试", 0},
      {U"单元测试", 0}, {U"冒烟测试", 0}, {U"接口测试", 0}, {U"功能测试", 0}, {U"上线计划", 0}, {U"上线时间", 0},
      {U"上线日期", 0}, {U"发布计划", 0}, {U"发布时间", 0}, {U"发布日期", 0}, {U"发布流程", 0}, {U"发布会", 0},
      {U"开发环境", 0}, {U"开发同学", 0}, {U"设计稿", 0}, {U"设计师", 0}, {U"代码评审", 0}, {U"需求评审", 0},
      {U"评审会", 0}, {U"更新日志", 0}, {U"改版", 0}, {U"接口设计", 0}, {U"方案设计", 0}, {U"系统设计", 0},
      {U"架构设计", 0}, {U"交互设计", 0}, {U"视觉设计", 0}, {U"用户反馈", 0}, {U"客户反馈", 0}, {U"检查清单", 0},
      // More verbs of work.
      {U"接入", kStrongVerb}, {U"上交", kStrongVerb}, {U"完善", kStrongVerb}, {U"出一下", kWeakVerb}, {U"列个", kWeakVerb},
      {U"接好", kWeakVerb}, {U"迁完", kWeakVerb}, {U"标记", kStrongVerb}, {U"理一下", kWeakVerb}, {U"统一一下", kWeakVerb}, {U"问一下", kWeakVerb},
      {U"盯紧", kWeakVerb}, {U"打个电话", kWeakVerb}, {U"搭一下", kWeakVerb}, {U"填一下", kWeakVerb}, {U"清一下", kWeakVerb},
      {U"暂停", kStrongVerb}, {U"定稿", kStrongVerb}, {U"评估", kStrongVerb}, {U"归档", kStrongVerb}, {U"加完", kWeakVerb},
      {U"告诉我", kWeakVerb}, {U"清理", kStrongVerb}, {U"分一下", kWeakVerb}, {U"讲讲", kWeakVerb}, {U"带一下", kWeakVerb},
      {U"clear", kWeakVerb}, {U"prune", kStrongVerb}, {U"patch", kStrongVerb}, {U"raise", kWeakVerb},
      {U"collate", kStrongVerb}, {U"updated", kWeakVerb}, {U"chase", kStrongVerb}, {U"label", kWeakVerb},
      {U"are due", kRequest}, {U"is due", kRequest}, {U"removed", kWeakVerb}, {U"找一下", kWeakVerb}, {U"分析一下", kWeakVerb}, {U"给到", kWeakVerb},
      {U"培训一下", kWeakVerb}, {U"培训完", kWeakVerb}, {U"整改", kStrongVerb}, {U"拍几张", kWeakVerb}, {U"通知是", 0}, {U"的通知", 0}, {U"tidy up", kStrongVerb}, {U"refresh", kStrongVerb},
      {U"look at", kWeakVerb}, {U"sort out", kStrongVerb}, {U"index", kWeakVerb}, {U"put together", kStrongVerb}, {U"出一个", kWeakVerb}, {U"出个", kWeakVerb}, {U"出一份", kWeakVerb}, {U"拉出来", kWeakVerb},
      {U"催", kWeakVerb}, {U"盯", kWeakVerb}, {U"交上来", kWeakVerb}, {U"报上来", kWeakVerb}, {U"采购", kStrongVerb}, {U"拍", kWeakVerb}, {U"跑一下", kWeakVerb}, {U"跑一遍", kWeakVerb}, {U"跑通", kStrongVerb},
      {U"待办", kMarker}, {U"行动项", kMarker}, {U"todo", kMarker}, {U"to do", kMarker}, {U"to-do", kMarker},
      {U"action item", kMarker}, {U"action items", kMarker}, {U"action:", kMarker}, {U"ai:", kMarker},
      {U"need to", kRequest}, {U"needs to", kRequest}, {U"have to", kRequest}, {U"has to", kRequest},
      {U"must", kRequest}, {U"please", kRequest}, {U"make sure", kRequest}, {U"going to", kRequest},
      {U"should", kRequest}, {U"follow up", kStrongVerb}, {U"follow-up", kStrongVerb}, {U"send", kStrongVerb},
      {U"prepare", kStrongVerb}, {U"review", kStrongVerb}, {U"fix", kStrongVerb}, {U"update", kStrongVerb},
      {U"schedule", kStrongVerb}, {U"draft", kStrongVerb}, {U"share", kWeakVerb}, {U"set up", kStrongVerb},
      {U"deploy", kStrongVerb}, {U"release", kStrongVerb}, {U"write", kStrongVerb}, {U"check", kWeakVerb},
      {U"confirm", kStrongVerb}, {U"contact", kStrongVerb}, {U"email", kWeakVerb}, {U"call", kWeakVerb},
      {U"finish", kStrongVerb}, {U"complete", kStrongVerb}, {U"submit", kStrongVerb}, {U"book", kWeakVerb},
      {U"organize", kStrongVerb}, {U"arrange", kStrongVerb}, {U"investigate", kStrongVerb}, {U"test", kWeakVerb},
      {U"publish", kStrongVerb}, {U"reach out", kStrongVerb}, {U"own", kWeakVerb}, {U"take care of", kStrongVerb},
      {U"look into", kStrongVerb}, {U"ship", kWeakVerb}, {U"clean up", kStrongVerb}, {U"create", kStrongVerb},
      {U"build", kStrongVerb}, {U"migrate", kStrongVerb}, {U"present", kWeakVerb}, {U"coordinate", kStrongVerb},
      {U"handle", kStrongVerb}, {U"resolve", kStrongVerb}, {U"add", kWeakVerb}, {U"remove", kWeakVerb},
      {U"implement", kStrongVerb}, {U"refactor", kStrongVerb}, {U"order", kWeakVerb}, {U"invite", kStrongVerb},
      {U"notify", kStrongVerb}, {U"remind", kStrongVerb}, {U"collect", kStrongVerb}, {U"summarize", kStrongVerb},
      {U"circulate", kStrongVerb}, {U"write up", kStrongVerb}, {U"reply", kStrongVerb}, {U"respond", kStrongVerb},
      {U"verify", kStrongVerb}, {U"estimate", kStrongVerb},
  }, responsibility_verbs(), kStrongVerb};
  // clang-format on
  return lex;
}

}  // namespace tessaly::analysis::words
