// To-do tables read by their columns: the header names which cell is the work, the owner, the date, the state
// and a note, under the many headings trackers use and in either language; rows that are done, standing duties
// or still undecided are no tasks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

struct RowCase {
  const char* table;
  std::optional<std::string> owner;
  std::optional<std::string> due;
  domain::TaskPriority priority = domain::TaskPriority::medium;
  const char* title_part = "";  // a piece the title keeps
};

TEST(TableReading, RowsAreReadByTheirColumns) {
  const std::vector<RowCase> table = {
      // "跟进" heads the owner column; an issue and its fix: the title is the fix, "进行中" is still to do.
      {"| 序号 | 问题 | 对策 | 跟进 | 完成时间 | 状态 |\n|---|---|---|---|---|---|\n"
       "| 1 | 仓库顶棚漏雨 | 修补屋面防水层 | 滕师傅 | 3月13日 | 进行中 |",
       "滕师傅", "2026-03-13", domain::TaskPriority::medium, "防水层"},
      // A name in the work cell owns nothing: the owner column does.
      {"| 事项 | 负责人 | 截止 |\n|---|---|---|\n| 回复芮晓东的投诉邮件 | 客服部 | 明天 |", "客服部", "2026-03-12"},
      {"| Workstream | Item | DRI | Due | Notes |\n|---|---|---|---|---|\n"
       "| Web | Refresh the pricing page | Ines | Mar 20 | urgent |",
       "Ines", "2026-03-20", domain::TaskPriority::high, "pricing page"},
      // A group in the owner column names nobody; "责任单位/人" is an owner heading.
      {"| 工作事项 | 责任单位/人 | 时间要求 |\n|---|---|---|\n| 消防通道清理 | 各班组 | 3月15日 |", std::nullopt,
       "2026-03-15"},
      // The due column gives the date, not a time in the note.
      {"| 事项 | 负责人 | 截止 | 备注 |\n|---|---|---|---|\n| 续签仓库租赁合同 | 芮晓东 | 3月16日 | "
       "房东催了，最好本周签完 |",
       "芮晓东", "2026-03-16"},
      // A blank due cell gives no date even when a note names a day.
      {"| 事项 | 负责人 | 截止 | 备注 |\n|---|---|---|---|\n| 更新员工手册 | 芮晓东 | — | 4月1日起施行，不急 |",
       "芮晓东", std::nullopt, domain::TaskPriority::low},
      // A priority column's word.
      {"| 跟进事项 | 对接人 | 时间节点 | 优先级 |\n|---|---|---|---|\n| 爆款备货预测 | 老滕 | 3月18日 | 高 |", "老滕",
       "2026-03-18", domain::TaskPriority::high},
      // No owner column: a due column next to the work still makes a to-do table.
      {"| 事项 | 截止 |\n|---|---|\n| 小芮整理年度盘点表 | 3月20日 |", "小芮", "2026-03-20"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const RowCase& c : table) {
    SCOPED_TRACE(c.table);
    const Analysis a = analyzer->analyze(c.table, day("2026-03-11"));
    expect_invariants(c.table, a);
    ASSERT_EQ(a.tasks.size(), 1u);
    const TaskCandidate& t = a.tasks[0];
    EXPECT_EQ(t.assignee_name, c.owner);
    EXPECT_EQ(t.due_date ? std::optional<std::string>(format_iso_date(*t.due_date)) : std::nullopt, c.due);
    EXPECT_EQ(t.priority, c.priority);
    EXPECT_NE(t.title.find(c.title_part), std::string::npos) << t.title;
    EXPECT_EQ(t.title.find('|'), std::string::npos) << t.title;
  }
}

TEST(TableReading, RowsDoneStandingOrUndecidedAreNoTasks) {
  expect_no_tasks(
      {
          "| 事项 | 负责人 | 截止 | 状态 |\n|---|---|---|---|\n| 更换门禁读卡器 | 芮晓东 | 已完成 | 3月9日已上线 |",
          "| 事项 | 负责人 | 截止 | 状态 |\n|---|---|---|---|\n| 更换门禁读卡器 | 芮晓东 | 3月9日 | 已整改 |",
          "| 事项 | 负责人 | 截止 | 备注 |\n|---|---|---|---|\n| 周报汇总 | 芮晓东 | 每周五 | 常规工作 |",
          "| 问题 | 措施 | 责任人 | 完成期限 |\n|---|---|---|---|\n| 交接记录不全 | 班长每班签字确认 | 各班长 | "
          "即日起长期执行 |",
          "| 事项 | 负责人 | 截止 | 备注 |\n|---|---|---|---|\n| 是否更换物业公司 | 待定 | — | 下次会议再议 |",
          "| # | Item | Who | When | Notes |\n|---|---|---|---|---|\n| 2 | Stock count, zone B | Stores team | every "
          "Friday | "
          "routine |",
          "| Action | Owner | Deadline | Status |\n|---|---|---|---|\n| Renew the TLS certificate | Priya | Mar 10 | "
          "done |",
      },
      day("2026-03-11"));
}

}  // namespace
}  // namespace tessaly::analysis::test
