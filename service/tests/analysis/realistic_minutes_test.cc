// Minutes of several kinds as teams write them (weekly, stand-up, review, retrospective, English), with every
// task a careful reader would list: title, owner, due day and granularity, priority, evidence, how sure.
// Everything else in them (agenda talk, reports, questions, opinions, conditions) must give no task.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

// >= 0.8, < 0.5, anything; kMaybe: a hedged line that is a task below 0.5 if it is one at all (a proposal
// nobody takes on is none).
enum class Sure { kYes, kNo, kEither, kMaybe };

struct Row {
  std::string title;
  std::optional<std::string> owner;
  std::optional<std::string> due;
  std::string granularity;
  std::string priority;
  std::string quote;
  Sure sure = Sure::kEither;
};

void expect_rows(const std::string& minutes, const std::vector<Row>& rows) {
  const Analysis a = make_rule_analyzer()->analyze(minutes, day("2026-12-18"));  // a Friday
  expect_invariants(minutes, a);
  std::string got;
  for (const TaskCandidate& t : a.tasks) got += t.title + " | " + t.evidence_quote + "\n";
  std::size_t next = 0;
  for (const Row& r : rows) {
    if (r.sure == Sure::kMaybe && (next == a.tasks.size() || a.tasks[next].evidence_quote != r.quote)) continue;
    ASSERT_LT(next, a.tasks.size()) << got;
    const TaskCandidate& t = a.tasks[next++];
    SCOPED_TRACE(r.quote);
    EXPECT_EQ(t.title, r.title);
    EXPECT_EQ(t.assignee_name, r.owner);
    EXPECT_EQ(t.due_date ? std::optional<std::string>(format_iso_date(*t.due_date)) : std::nullopt, r.due);
    EXPECT_EQ(to_string(t.due_granularity), r.granularity);
    EXPECT_EQ(to_string(t.priority), r.priority);
    EXPECT_EQ(t.evidence_quote, r.quote);
    if (r.sure == Sure::kYes) {
      EXPECT_GE(t.confidence, 0.8);
    } else if (r.sure == Sure::kNo || r.sure == Sure::kMaybe) {
      EXPECT_LT(t.confidence, 0.5);
    }
  }
  EXPECT_EQ(next, a.tasks.size()) << got;
}

TEST(RealisticMinutes, ProductWeekly) {
  // Not tasks: the agenda remark, the finished tracking work, the question and the opinion.
  expect_rows(
      "产品周会 2026-12-18\n"
      "[00:00:05] 张伟：大家好，今天主要过一下发布计划。\n"
      "[00:01:12] 李娜：登录页的改版我来负责，周五前提交设计稿。\n"
      "[00:02:40] 张伟：王强，支付回调的bug你尽快修复，明天上线。\n"
      "[00:03:55] 王强：好的。另外接口文档我这边下周三前整理出来。\n"
      "[00:05:10] 张伟：性能测试交给赵敏，月底前输出报告，不急。\n"
      "[00:06:02] 李娜：上次的埋点已经完成了。\n"
      "[00:06:30] 张伟：要不要换数据库？我觉得可以再看看。\n"
      "Tom: I will follow up with the vendor by next Tuesday.\n",
      {
          {"登录页的改版：提交设计稿", "李娜", "2026-12-18", "day", "medium", "登录页的改版我来负责，周五前提交设计稿",
           Sure::kYes},
          {"修复支付回调的bug", "王强", "2026-12-19", "day", "high",
           "王强，支付回调的bug你尽快修复，明天上线。\n[00:03:55] 王强：好的", Sure::kYes},
          {"整理接口文档", "王强", "2026-12-23", "day", "medium", "另外接口文档我这边下周三前整理出来", Sure::kYes},
          {"性能测试：输出报告", "赵敏", "2026-12-31", "day", "low", "性能测试交给赵敏，月底前输出报告，不急",
           Sure::kYes},
          {"Follow up with the vendor", "Tom", "2026-12-22", "day", "medium",
           "I will follow up with the vendor by next Tuesday", Sure::kYes},
      });
}

TEST(RealisticMinutes, StandUp) {
  // Not tasks: the heading, yesterday's report, nouns beside dates (测试环境, 上线计划), lining up the
  // schedule, and being blocked.
  expect_rows(
      "研发站会 12月18日\n"
      "王强：昨天把订单导出的接口写完了，今天继续联调。\n"
      "赵敏：测试环境周五维护，下周的测试计划我晚点发群里。\n"
      "张伟：这个bug我看一下。会议纪要我来发。\n"
      "张伟：我们先对一下排期。上线计划下周一定。\n"
      "刘洋：我被权限的问题卡住了。\n",
      {
          {"测试计划发群里", "赵敏", std::nullopt, "unknown", "medium", "测试环境周五维护，下周的测试计划我晚点发群里"},
          {"看一下bug", "张伟", std::nullopt, "unknown", "medium", "这个bug我看一下"},
          {"发会议纪要", "张伟", std::nullopt, "unknown", "medium", "会议纪要我来发"},
      });
}

TEST(RealisticMinutes, RequirementsReview) {
  // Not tasks: the agenda, writing test cases once the requirements are settled, the question.
  expect_rows(
      "需求评审会\n"
      "张伟：今天主要讨论会员中心的需求。\n"
      "李娜：积分规则这块还不清楚，需要产品补充一下文档。\n"
      "张伟：好，积分规则我来补充，下周二前发出来。\n"
      "王强：接口设计由我负责，周四前出一版初稿。\n"
      "赵敏：测试用例等需求定了再写。\n"
      "张伟：交互稿请小陈本周内更新一下。\n"
      "张伟：这个方案大家有没有意见？\n",
      {
          // Asked of nobody by name and taken on in the next turn: one task, the one who answered owns it.
          {"产品补充一下文档", "张伟", "2026-12-22", "day", "medium",
           "积分规则这块还不清楚，需要产品补充一下文档。\n张伟：好，积分规则我来补充，下周二前发出来"},
          {"接口设计：出一版初稿", "王强", "2026-12-24", "day", "medium", "接口设计由我负责，周四前出一版初稿",
           Sure::kYes},
          {"更新交互稿", "小陈", "2026-12-20", "week", "medium", "交互稿请小陈本周内更新一下", Sure::kYes},
      });
}

TEST(RealisticMinutes, Retrospective) {
  // Not tasks: looking back, the opinion, the document already updated, the conditional load test.
  expect_rows(
      "迭代复盘\n"
      "张伟：先回顾一下上个迭代。\n"
      "李娜：提测时间太晚了，我觉得下次要提前。\n"
      "王强：线上告警我来负责梳理，月底前给出改进方案。\n"
      "张伟：代码评审的规范，赵敏牵头整理一下。\n"
      "刘洋：发布流程文档我已经更新了。\n"
      "张伟：下次迭代大家每天下班前更新一下任务状态。\n"
      "张伟：如果时间允许，再做一次压测。\n",
      {
          {"梳理线上告警", "王强", "2026-12-31", "day", "medium", "线上告警我来负责梳理，月底前给出改进方案",
           Sure::kYes},
          {"整理代码评审的规范", "赵敏", std::nullopt, "unknown", "medium", "代码评审的规范，赵敏牵头整理一下"},
          {"下次迭代每天更新一下任务状态", std::nullopt, std::nullopt, "unknown", "medium",  // a routine: no one day
           "下次迭代大家每天下班前更新一下任务状态"},
      });
}

TEST(RealisticMinutes, EnglishRetro) {
  // Not tasks: the agenda, the complaint, notes already done. A question put to someone by name is a request.
  expect_rows(
      "Retro — Sprint 42\n"
      "Anna: Let's go over what went well first.\n"
      "Ben: The deploy pipeline was flaky again.\n"
      "Anna: Ben, can you look into the pipeline failures this week?\n"
      "Chris: I'll write up the incident report by Monday.\n"
      "Anna: We should probably revisit the on-call rota.\n"
      "Anna: Action: Chris to schedule a demo with the design team next Wednesday.\n"
      "Ben: The release notes are already done.\n",
      {
          {"Look into the pipeline failures", "Ben", "2026-12-20", "week", "medium",
           "Ben, can you look into the pipeline failures this week"},
          {"Write up the incident report", "Chris", "2026-12-21", "day", "medium",
           "I'll write up the incident report by Monday", Sure::kYes},
          {"Revisit the on-call rota", std::nullopt, std::nullopt, "unknown", "medium",
           "We should probably revisit the on-call rota", Sure::kMaybe},
          {"Schedule a demo with the design team", "Chris", "2026-12-23", "day", "medium",
           "Action: Chris to schedule a demo with the design team next Wednesday", Sure::kYes},
      });
}

}  // namespace
}  // namespace tessaly::analysis::test
