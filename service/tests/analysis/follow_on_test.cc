// What a line or a turn says after a task about that task alone (who does it, how urgent it is, what "这个"
// points back to) joins the task instead of becoming a second one; a second task with work of its own stays.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

struct Case {
  const char* minutes;
  std::optional<std::string> owner;
  std::optional<std::string> due;
  const char* priority;
  const char* quote_ends_with;  // the follow-on is inside the evidence
};

TEST(FollowOns, JoinTheTaskTheyFollow) {
  const std::vector<Case> table = {
      // who does it
      {"仓库消防通道必须马上清理，由保卫科负责，今天下班前完成。", "保卫科", "2026-05-06", "high", "今天下班前完成"},
      {"二号楼的门禁卡要在周五前全部换新，由物业部负责，韦涛配合通知住户。", "物业部", "2026-05-08", "medium",
       "韦涛配合通知住户"},
      // how urgent it is
      {"韦涛周五前提交盘点报告；厂长特别交代这个优先处理。", "韦涛", "2026-05-08", "high", "这个优先处理"},
      {"Action items\n- Omar to send the permit pack to the council today. They meet tomorrow and it is urgent.",
       "Omar", "2026-05-06", "high", "it is urgent"},
      {"Action items\n- Priya: chase the supplier for the credit note. Urgent, the claim window closes Friday.",
       "Priya", "2026-05-08", "high", "closes Friday"},
      {"[09:05] 阿杰：收到\n[09:20] 周岚（主编）：@Kelly 周末那条视频的封面今天能出吗？合作方在催，比较急\n"
       "[09:31] Kelly：今天出不了，还差两张图，明天中午给你可以吗\n[09:33] 周岚（主编）：可以，明天中午",
       "Kelly", "2026-05-07", "high", "可以，明天中午"},
      // what "这个" points back to
      {"许明哲 00:00:14\n审稿人要补一个对照实验 嗯 一帆 这个你来做吧 周五之前把数据拿出来\n林一帆 00:00:30\n好的",
       "林一帆", "2026-05-08", "medium", "好的"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-05-06"));
    expect_invariants(c.minutes, a);
    if (a.tasks.size() != 1u) {
      ADD_FAILURE() << a.tasks.size() << " tasks";
      continue;
    }
    const TaskCandidate& t = a.tasks[0];
    EXPECT_EQ(t.assignee_name, c.owner);
    EXPECT_EQ(t.due_date ? std::optional<std::string>(format_iso_date(*t.due_date)) : std::nullopt, c.due);
    EXPECT_EQ(to_string(t.priority), c.priority);
    EXPECT_TRUE(t.evidence_quote.ends_with(c.quote_ends_with)) << t.evidence_quote;
  }
}

TEST(FollowOns, WorkOfItsOwnStaysASecondTask) {
  const std::vector<const char*> table = {
      "韦涛周五前提交盘点报告；曹颖负责联系消防检测公司。",
      "张伟负责前端，李娜负责后端。",
      "Omar will book the crane by Friday. Priya will chase the supplier, it is urgent.",
  };
  const auto analyzer = make_rule_analyzer();
  for (const char* minutes : table) {
    SCOPED_TRACE(minutes);
    EXPECT_EQ(analyzer->analyze(minutes, day("2026-05-06")).tasks.size(), 2u);
  }
}

TEST(FollowOns, AMatterRaisedStartsTheTaskItsAnswerHandsOut) {
  // Raised to the one who answers, or answered by pointing back at it: one task from the raise to the answer.
  const std::string put_to_them =
      "蒋立 00:00:10\n邓总 那个 二号仓的消防台账 安监站说月底前要来查\n"
      "邓海 00:00:20\n嗯 蒋立你牵头 仓管组配合 月底前把台账全部补齐\n蒋立 00:00:30\n好的";
  const auto analyzer = make_rule_analyzer();
  const Analysis a = analyzer->analyze(put_to_them, day("2026-05-06"));
  expect_invariants(put_to_them, a);
  ASSERT_EQ(a.tasks.size(), 1u);
  EXPECT_EQ(a.tasks[0].assignee_name, "蒋立");
  EXPECT_TRUE(a.tasks[0].evidence_quote.starts_with("邓总 那个 二号仓")) << a.tasks[0].evidence_quote;
  // A turn that opens as a report ("我补充一下…") raises a matter too.
  const std::string reported =
      "发言人4 00:00:56\n那个 我补充一下 三号线的急停按钮有一个是坏的 上次报了一直没人修\n"
      "发言人1 00:01:05\n啊 这个是隐患啊 设备科今天必须修好 今天下班前\n发言人5 00:01:12\n好 我这就叫人去";
  const Analysis r = analyzer->analyze(reported, day("2026-05-06"));
  expect_invariants(reported, r);
  ASSERT_EQ(r.tasks.size(), 1u);
  EXPECT_EQ(r.tasks[0].assignee_name, "设备科");
  EXPECT_TRUE(r.tasks[0].evidence_quote.starts_with("我补充一下")) << r.tasks[0].evidence_quote;
  // A request that names someone new after a report is a task of its own, not the report's answer.
  const std::string new_request =
      "发言人1 00:00:10\n我先说客流 上周日均四万人 高峰时段排队要半小时 领导说月底前要来查\n"
      "发言人2 00:00:20\n钱科长 高峰时段能不能多开两条通道 本周五之前把方案给我\n发言人1 00:00:30\n好的";
  const Analysis b = analyzer->analyze(new_request, day("2026-05-06"));
  expect_invariants(new_request, b);
  ASSERT_FALSE(b.tasks.empty());
  EXPECT_TRUE(b.tasks.back().evidence_quote.starts_with("钱科长")) << b.tasks.back().evidence_quote;
}

TEST(FollowOns, ATaskInsideAnothersEvidenceIsThatTaskFoundTwice) {
  const std::string minutes =
      "[10:20] 客服-小满：业主群里有人问停水那天能不能延后，要不要统一回复一下？\n"
      "[10:26] 陈经理：@客服-小满 你来拟一个停水通知，中午前发我看，我审完你再发业主群\n[10:27] 客服-小满：好的";
  const Analysis a = make_rule_analyzer()->analyze(minutes, day("2026-05-06"));
  expect_invariants(minutes, a);
  ASSERT_EQ(a.tasks.size(), 1u);
  EXPECT_EQ(a.tasks[0].assignee_name, "小满");
  EXPECT_NE(a.tasks[0].evidence_quote.find("我审完你再发业主群"), std::string::npos);
}

}  // namespace
}  // namespace tessaly::analysis::test
