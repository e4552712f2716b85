// The learned decision over the rules' candidates: what the rules find stays a task unless something speaks
// against it, lines that only look like tasks go, and the confidence is the model's chance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/task_features.hpp"
#include "analysis/task_model.hpp"
#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

TEST(TaskModel, KeepsPlainTasksWithoutDateOrSpeaker) {
  // Short, no date, no speaker: rare in long meetings, still tasks.
  const std::vector<std::pair<const char*, const char*>> table = {
      {"曹主任负责联系消防检测公司。", "曹主任"},
      {"包装线的改造交给韦涛跟进。", "韦涛"},
      {"Priya will draft the vendor checklist.", "Priya"},
      {"Action: Omar to book the training room.", "Omar"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const auto& [minutes, owner] : table) {
    SCOPED_TRACE(minutes);
    const Analysis a = analyzer->analyze(minutes, day("2026-05-06"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].assignee_name, owner);
    expect_invariants(minutes, a);
  }
}

TEST(TaskModel, DropsLinesThatOnlyLookLikeTasks) {
  expect_no_tasks(
      {
          "【仓储协调群】5月8日",                                        // a chat's header with its date
          "5月7日 22:41 库存同步任务失败，23:05 告警恢复",               // an incident's time line
          "本月共完成培训42人次，完成率96%",                             // a report in figures
          "各位早，周四下午区里来检查消防通道",                          // an announcement
          "下周的质量例会改到周三上午",                                  // a meeting moved
          "let's start with the quarterly numbers",                      // meeting flow
          "Good morning all, the auditors arrive on Thursday",           // an announcement
          "我在整理上季度的客诉数据，进展正常",                          // work under way, reported
          "全体护士：继续按每周一交班前核对药品的要求执行（常规工作）",  // a duty as always
          "下周二的部门例会改在三楼会议室",                              // a meeting moved
          "quick update on the Marsh case the hearing is set for the ninth of October",  // a case update
      },
      day("2026-05-06"));
}

TEST(TaskModel, ATimeToSpareIsALowKeyTaskNotACondition) {
  const std::vector<std::pair<const char*, const char*>> table = {
      {"如果有时间的话 我顺手把仓库的灭火器检查一下", "low"},
      {"Mira: thanks all.\nJonas: if anyone has time, update the shared folder index, no rush.", "low"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const auto& [minutes, priority] : table) {
    SCOPED_TRACE(minutes);
    const Analysis a = analyzer->analyze(minutes, day("2026-05-06"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(to_string(a.tasks[0].priority), priority);
  }
  // A condition that may never come is still no task.
  expect_no_tasks(
      {"要是供应商不发货，就请韦涛去现场催一下。", "If the permit comes through, Omar will book the crane."},
      day("2026-05-06"));
}

TEST(TaskModel, TheRecordsTitleAndDateLinesAreNoTasks) {
  // Each minutes holds one task, on its last line; the lines above only name or date the record.
  const std::vector<std::string> table = {
      "仓储部 周度复盘 跟进表（5月6日）\n1. 韦涛周五前提交盘点报告",
      "Depot Ops Review - Wednesday 6 May\nAction: Omar to book the crane by Friday.",
      "华南片区店长周会\n更新日期：5月6日（周三）  汇总：运营部 曹颖\n1. 韦涛周五前提交盘点报告",
      "Notes\nDate: Wed 6 May   Chair: P. Lindgren\nAction: Omar to book the crane by Friday.",
  };
  const auto analyzer = make_rule_analyzer();
  for (const std::string& minutes : table) {
    SCOPED_TRACE(minutes);
    const Analysis a = analyzer->analyze(minutes, day("2026-05-06"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_GT(minutes.find(a.tasks[0].evidence_quote), minutes.rfind('\n'));
  }
  // A first line that says something is no title.
  const std::string said = "曹主任负责联系消防检测公司。\n韦涛：包装线的改造我来跟进。";
  EXPECT_EQ(analyzer->analyze(said, day("2026-05-06")).tasks.size(), 2u);
}

TEST(TaskModel, ConfidenceIsAChanceAndHedgesStayUnsure) {
  const std::string minutes =
      "韦涛：包装线的改造我来跟进，周五前给方案。\n"
      "曹主任：消防检测的报告我尽量下周二前整理出来。\n"
      "Priya: I'll try to look at the vendor checklist by Friday.\n"
      "Omar: I'll send the training plan to HR tomorrow.\n";
  const Analysis a = make_rule_analyzer()->analyze(minutes, day("2026-05-06"));
  expect_invariants(minutes, a);
  // The sure promises are sure; a hedged one is a task below one half, or no task when the model doubts it.
  std::vector<std::string> sure;
  for (const TaskCandidate& t : a.tasks) {
    const bool hedged =
        t.evidence_quote.find("尽量") != std::string::npos || t.evidence_quote.find("try") != std::string::npos;
    if (hedged) {
      EXPECT_LT(t.confidence, 0.5) << t.evidence_quote;
    } else {
      EXPECT_GE(t.confidence, 0.8) << t.evidence_quote;
      sure.push_back(t.title);
    }
  }
  EXPECT_EQ(sure, (std::vector<std::string>{"包装线的改造跟进", "Send the training plan to HR"}));
}

TEST(TaskModel, EveryTrainedWeightNamesAFeature) {
  // A feature renamed or removed without training again would silently weigh nothing.
  for (std::size_t k = 0; k < model::kWeightCount; ++k) {
    bool known = false;
    for (std::size_t i = 0; i < kTaskFeatureCount; ++i) known = known || feature_name(i) == model::kWeights[k].feature;
    EXPECT_TRUE(known) << model::kWeights[k].feature;
  }
  EXPECT_GT(model::kThreshold, 0.0);
  EXPECT_LT(model::kThreshold, 1.0);
}

TEST(TaskModel, ReportsSchedulesAndOpenMattersAreNoTasks) {
  // Each line has a verb of work and often a day, yet hands nothing out.
  expect_no_tasks(
      {
          "发言人2 00:01:10\n报修单我上周就交给后勤处了 他们说周四来人",  // done, and the others' visit
          "审计组暂定下月中旬进场，具体时间等通知",                       // an event at its time
          "发言人1 00:02:05\n市里检查组十二号下来查 大家心里有个数",      // an event announced
          "Priya: the new booking system goes live on Monday 11 May",     // an event announced
          "Date of review: 6 May 2026",                                   // the record's own day
          "以后所有合同盖章都要先走法务审核",                             // a rule from now on
          "发言人3 00:03:40\n还有一个 我们到底要不要参加这次展会",        // a matter left open
      },
      day("2026-05-06"));
  // The same signs beside work still to do leave the task standing.
  const std::vector<std::pair<const char*, const char*>> tasks = {
      {"上周那批退货，请韦涛周五前把赔付单发给客户。", "韦涛"},    // a past day naming the goods
      {"韦涛：接口的问题上周就定位到了，我今天提修复。", "韦涛"},  // the past is the reason, the day is ahead
  };
  const auto analyzer = make_rule_analyzer();
  for (const auto& [minutes, owner] : tasks) {
    SCOPED_TRACE(minutes);
    const Analysis a = analyzer->analyze(minutes, day("2026-05-06"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].assignee_name, owner);
  }
}

}  // namespace
}  // namespace tessaly::analysis::test
