// Owners: first person is the speaker, explicit assignments name a person, group subjects name nobody;
// clauses with different owners become different tasks; titles lose the owner phrase.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

// One row of minutes that must yield exactly one task. The title is expected without the owner
// phrase and without the deadline: "李娜：张伟，明天把报告发给客户。" gives "把报告发给客户", owned by 张伟, who is spoken
// to, not by the speaker 李娜.
struct Case {
  const char* minutes;
  // std::nullopt is a real expectation, not a "don't care": it is compared directly with
  // assignee_name, so a name found for "大家周五前提交周报。" fails the row.
  std::optional<std::string> owner;  // of the only task
  const char* title;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"张伟：我来整理会议纪要。", "张伟", "整理会议纪要"},
      {"李娜：我负责联系客户。", "李娜", "联系客户"},
      {"王芳：嗯，我这边明天提交报告。", "王芳", "提交报告"},
      {"陈静：我会把测试用例补齐。", "陈静", "补齐测试用例"},
      {"Tom: I'll send the deck tomorrow.", "Tom", "Send the deck"},
      {"Mary: OK, I will review the contract.", "Mary", "Review the contract"},
      {"会议决定由陈静负责对接供应商。", "陈静", "对接供应商"},
      {"登录模块由刘洋负责。", "刘洋", "负责登录模块"},
      {"张伟负责修复登录问题。", "张伟", "修复登录问题"},
      {"请李娜周五前确认需求。", "李娜", "确认需求"},
      {"这件事交给王小明跟进。", "王小明", "跟进这件事"},
      {"张伟：李娜你来整理一下文档。", "李娜", "整理一下文档"},
      {"李娜：张伟，明天把报告发给客户。", "张伟", "把报告发给客户"},
      {"@刘洋 明天更新排期", "刘洋", "更新排期"},
      {"负责人：赵磊，完成接口联调。", "赵磊", "完成接口联调"},
      {"Action: Mary to update the roadmap.", "Mary", "Update the roadmap"},
      {"Alex will review the PR by Friday.", "Alex", "Review the PR"},
      {"Tom: Alex, please check the logs today.", "Alex", "Check the logs"},
      {"大家周五前提交周报。", std::nullopt, "提交周报"},
      {"我们需要更新部署文档。", std::nullopt, "更新部署文档"},
      {"各组本周内确认排期。", std::nullopt, "确认排期"},
      {"Everyone please update your status by EOD.", std::nullopt, "Update your status"},
      {"We need to finish the migration.", std::nullopt, "Finish the migration"},
      {"我来整理会议纪要。", std::nullopt, "整理会议纪要"},  // first person with no known speaker
      {"张伟：待办：\n- 整理纪要（李娜）\n\n李娜：好", "李娜", "整理纪要"},
      {"张伟和李娜一起负责新员工培训。", "张伟", "负责新员工培训"},
      {"陈静：回归测试用例我明天补齐。", "陈静", "补齐回归测试用例"},
      {"小王负责把设计稿发给外包团队。", "小王", "把设计稿发给外包团队"},
      {"李经理：我下周二之前把预算表发出来。", "李经理", "发预算表"},
      {"待办：\n王芳：预订会议室", "王芳", "预订会议室"},
      {"刘洋：服务器扩容的事交给我吧，本周内搞定。", "刘洋", "服务器扩容的事"},
      {"李四：我负责在 2026-12-25 前完成接口文档。", "李四", "完成接口文档"},  // stand-in names
      {"张三：王五需要在 2026-12-28 之前提交测试报告。", "王五", "提交测试报告"},
      {"张伟：周三前完成联调。", std::nullopt, "完成联调"},
      {"刘洋：我被权限的问题卡住了，需要运维帮忙开通账号。", std::nullopt, "运维帮忙开通账号"},
  };
  return table;
}

TEST(Owners, TableOfMinutes) {
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-03-11"));
    // An assertion rather than an expectation, because tasks[0] is read next. It leaves the whole
    // test, so the rows after a wrong count are not run; the trace names the row that stopped it.
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].assignee_name, c.owner);
    EXPECT_EQ(a.tasks[0].title, c.title);
    expect_invariants(c.minutes, a);
  }
}

// A new subject with its own work starts a new task. A clause without one stays with the clause
// before it: in the 王芳 row "周五前完成" belongs to the quote of 张伟, not to a third task.
TEST(Owners, ClausesWithDifferentOwnersSplitIntoTasks) {
  struct Split {
    const char* minutes;
    // Pairs stand in the order of the text, since the loop matches them to the tasks by index.
    // Quotes leave out what joins or ends the clauses: the comma, "and" and the final full stop.
    std::vector<std::pair<std::string, std::string>> owner_and_quote;
  };
  const std::vector<Split> table = {
      {"张伟负责前端，李娜负责后端。", {{"张伟", "张伟负责前端"}, {"李娜", "李娜负责后端"}}},
      {"王芳：我来写方案，张伟负责评审，周五前完成。", {{"王芳", "我来写方案"}, {"张伟", "张伟负责评审，周五前完成"}}},
      {"Tom will fix the bug and Mary will update the docs.",
       {{"Tom", "Tom will fix the bug"}, {"Mary", "Mary will update the docs"}}},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Split& s : table) {
    SCOPED_TRACE(s.minutes);
    const Analysis a = analyzer->analyze(s.minutes, day("2026-03-11"));
    ASSERT_EQ(a.tasks.size(), s.owner_and_quote.size());
    for (std::size_t i = 0; i < a.tasks.size(); ++i) {
      // assignee_name is an optional compared with a plain string, so a task without an owner
      // counts as unequal and fails here instead of being dereferenced.
      EXPECT_EQ(a.tasks[i].assignee_name, s.owner_and_quote[i].first);
      EXPECT_EQ(a.tasks[i].evidence_quote, s.owner_and_quote[i].second);
    }
    expect_invariants(s.minutes, a);
  }
}

// The counterpart of the split above: only the first clause names anyone, so the two that follow
// stay with 张伟.
TEST(Owners, SameOwnerContinuingStaysOneTask) {
  const Analysis a =
      make_rule_analyzer()->analyze("张伟负责修复登录问题，然后提交测试，周五前上线。", day("2026-03-11"));
  ASSERT_EQ(a.tasks.size(), 1u);
  // The title comes from the first clause alone, while the quote below runs over all three and
  // drops only the final full stop.
  EXPECT_EQ(a.tasks[0].title, "修复登录问题");
  EXPECT_EQ(a.tasks[0].evidence_quote, "张伟负责修复登录问题，然后提交测试，周五前上线");
}

}  // namespace
}  // namespace tessaly::analysis::test
