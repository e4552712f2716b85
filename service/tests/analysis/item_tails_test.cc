// An item or decision whose owner, date or urgency comes in a clause after the work is one task with them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

// Runs short minutes through a rule analyzer and checks how many tasks come out and who owns them.
// The table test expects one task per row, with trailing owner, date and urgency folded in. The
// other two tests expect two tasks, each keeping its own owner.
struct TailCase {
  const char* minutes;
  std::optional<std::string> owner;
  std::optional<std::string> due;
  // A row that leaves this out still asserts medium, as the Nadia row does.
  domain::TaskPriority priority = domain::TaskPriority::medium;
};

TEST(ItemTails, OwnerDateAndUrgencyAfterTheWorkJoinIt) {
  // Days count from Wednesday 2026-03-11: 周五前 gives 03-13 and 月底前 gives 03-31. A nullopt date
  // asserts that none is found.
  const std::vector<TailCase> table = {
      {"二、仓库消防通道堆放杂物必须马上清理，由后勤科负责，今天下班前完成。", "后勤科", "2026-03-11",
       domain::TaskPriority::high},
      {"会议决议：\n1. 设计分包：提交深化设计图，甘总要求务必在周五前报审。", "设计分包", "2026-03-13",
       domain::TaskPriority::high},
      {"行动项：\n- 邵峰：包装箱二次询价，月底前定下供应商；厂长特别交代这个优先处理", "邵峰", "2026-03-31",
       domain::TaskPriority::high},
      {"Actions:\n- Chase the two overdue supplier credits. Owner: Dana. Urgent, the auditors asked twice.", "Dana",
       std::nullopt, domain::TaskPriority::high},
      {"Present: Nadia Brooks, Sam Ortiz\n\nActions:\n- Grant bid for the Harlow Fund: Nadia leads. Fund deadline 20 "
       "March.",
       "Nadia Brooks", "2026-03-20"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const TailCase& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-03-11"));
    expect_invariants(c.minutes, a);
    // A wrong count ends the whole test, so later rows do not run.
    ASSERT_EQ(a.tasks.size(), 1u) << a.tasks.back().evidence_quote;
    const TaskCandidate& t = a.tasks[0];
    // The attendee line turns "Nadia" into "Nadia Brooks".
    EXPECT_EQ(t.assignee_name, c.owner);
    EXPECT_EQ(t.due_date ? std::optional<std::string>(format_iso_date(*t.due_date)) : std::nullopt, c.due);
    EXPECT_EQ(t.priority, c.priority);
  }
}

// "X：work" items name their owner before the colon, a short form ("小芮") as much as a full name.
TEST(ItemTails, ListItemsNameTheirOwnerBeforeTheColon) {
  const Analysis a = make_rule_analyzer()->analyze(
      "行动项：\n- 小芮：有空顺便把旧货架标签清一下，不急\n- 阿坤：周五前盘点冷库", day("2026-03-11"));
  ASSERT_EQ(a.tasks.size(), 2u);
  EXPECT_EQ(a.tasks[0].assignee_name, "小芮");
  EXPECT_EQ(a.tasks[0].priority, domain::TaskPriority::low);
  EXPECT_EQ(a.tasks[1].assignee_name, "阿坤");
}

// Two 由…负责 clauses share one sentence, so a new owner must start a new task rather than join the
// first.
TEST(ItemTails, AnotherOwnersWorkStaysItsOwnTask) {
  const Analysis a =
      make_rule_analyzer()->analyze("由后勤科负责清理消防通道，由信息科负责更新大厅显示屏。", day("2026-03-11"));
  ASSERT_EQ(a.tasks.size(), 2u);
  EXPECT_EQ(a.tasks[0].assignee_name, "后勤科");
  EXPECT_EQ(a.tasks[1].assignee_name, "信息科");
}

}  // namespace
}  // namespace tessaly::analysis::test
