// Stand-ups and items under a person's name: a plan said with no subject is the speaker's, work under way is a
// status report unless a plan follows it, and "no blockers" is no urgency.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

struct PlanCase {
  const char* minutes;
  std::optional<std::string> owner;
  domain::TaskPriority priority = domain::TaskPriority::medium;
};

TEST(StandUp, PlansWithoutSubjectAreTheSpeakers) {
  const std::vector<PlanCase> table = {
      {"技术部站会 3月11日\n严冬：今天做报表页的适配，明天提测。", "严冬"},
      {"Daily standup\n严冬：下午去仓库核对一下库存差异。", "严冬"},
      // Not called a stand-up: the items under a person's name are theirs.
      {"周例会\n严冬：\n- 昨天把导出接口写完了\n- 今天做报表页的适配，明天提测", "严冬"},
      // Work under way, then the plan: the plan is the task.
      {"运维早会\n严冬：我在做日志平台的迁移，今天迁完剩下的两台。", "严冬"},
      {"技术部站会\n严冬：测试用例写了一半，剩下的今天补齐。", "严冬"},
      // "没有 blocker" reports that nothing is stuck.
      {"技术部站会\n严冬：今天做报表页的适配，目前没有 blocker。", "严冬"},
      // A call to whoever has time names nobody.
      {"技术部站会\n严冬：有时间的话谁顺手把旧标签清一下。", std::nullopt, domain::TaskPriority::low},
      // Outside a stand-up, work said with no subject is no one's.
      {"周例会\n严冬：今天做报表页的适配，明天提测。", std::nullopt},
  };
  const auto analyzer = make_rule_analyzer();
  for (const PlanCase& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-03-11"));
    expect_invariants(c.minutes, a);
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].assignee_name, c.owner);
    EXPECT_EQ(a.tasks[0].priority, c.priority);
  }
}

TEST(StandUp, WorkUnderWayIsAStatusReport) {
  expect_no_tasks(
      {
          "技术部站会\n严冬：我在整理上周的工单数据，进展正常。",
          "技术部站会\n严冬：我还在做权限模块，进度正常，目前没有 blocker。",
          "技术部站会\n严冬：我这周在梳理供应商资料。",
          "技术部站会\n严冬：昨天把导出接口写完了，今天继续联调。",
      },
      day("2026-03-11"));
}

}  // namespace
}  // namespace tessaly::analysis::test
