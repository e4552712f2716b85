// The date and urgency of a task settled over several turns, and urgency said beside a task: the asker's
// close and counter-offer, the reply's own answer against when it sets about the work, a remark after the task,
// a problem raised with urgency and taken on at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

struct Exchange {
  const char* text;
  const char* due;       // of the task whose quote holds `about`; nullptr: none
  const char* priority;  // "high", "medium", "low"
  const char* about;     // words of the task meant
};

const TaskCandidate* task_about(const Analysis& a, const char* about) {
  for (const TaskCandidate& t : a.tasks) {
    if (t.evidence_quote.find(about) != std::string::npos) return &t;
  }
  return nullptr;
}

void expect_exchanges(const std::vector<Exchange>& cases) {
  for (const Exchange& c : cases) {
    SCOPED_TRACE(c.text);
    const auto a = make_rule_analyzer()->analyze(c.text, day("2026-03-09"));  // a Monday
    const TaskCandidate* t = task_about(a, c.about);
    ASSERT_NE(t, nullptr);
    if (c.due == nullptr) {
      EXPECT_FALSE(t->due_date.has_value()) << format_iso_date(*t->due_date);
    } else {
      ASSERT_TRUE(t->due_date.has_value());
      EXPECT_EQ(format_iso_date(*t->due_date), c.due);
    }
    EXPECT_EQ(domain::to_string(t->priority), c.priority);
    expect_invariants(c.text, a);
  }
}

TEST(Exchanges, TheAskersLastWordSettlesDayAndUrgency) {
  expect_exchanges({
      // Accepting the offered day and adding urgency.
      {"发言人1 00:00:01\n老尹 入职手册这周内更新一版\n发言人3 00:00:09\n这周内有点紧 下周三吧\n发言人1 00:00:15\n"
       "行 下周三 但是这个要抓紧 新员工下周四就到了",
       "2026-03-18", "high", "入职手册"},
      // Restating the day; a later date in the same turn is context.
      {"[09:00] 许明：一帆，你20号之前把数据整理出来发我\n[09:02] 林一帆：20号有点悬，25号可以吗\n[09:03] 许明：25号 "
       "行 "
       "那就25号 这个不能拖 期刊的 deadline 是月底",
       "2026-03-25", "high", "数据"},
      // "Thursday's fine" after "next Thursday" keeps next week's.
      {"[09:00] Meg: Ben, I want the review notes by next Wednesday\n[09:02] Ben: next Wednesday is tight with the "
       "hearing on Monday, could we say next Thursday\n[09:03] Meg: Thursday's fine but no later than that",
       "2026-03-19", "medium", "review notes"},
      // The asker counters the day of a promise; the one who promised takes the new one.
      {"发言人1 00:00:01\n公司要求所有叉车的电瓶都要检修一遍 安全员这边怎么安排\n丁海涛 00:00:08\n这个我来安排 "
       "一共二十台车 月底前全部做完\n发言人1 00:00:15\n月底前有点晚 二十号之前做完 这个务必做完\n丁海涛 "
       "00:00:21\n行 那我加个班 二十号之前",
       "2026-03-20", "high", "二十台车"},
      // The meeting's close gives a low-key task no day, even with a day of its own in it.
      {"发言人1 00:00:01\n办公室那个饮水机 谁有空顺便叫一下桶装水\n郑昊 00:00:06\n我来吧 我有送水的电话\n发言人1 "
       "00:00:09\n好 那就这样 散了吧 下午第一节别迟到",
       nullptr, "low", "饮水机"},
      {"发言人1 00:00:01\n小顾 有时间的话把仓库的快件清一下 不着急\n发言人2 00:00:06\n嗯 好\n发言人1 00:00:09\n行 "
       "那今天就到这 散了",
       nullptr, "low", "快件"},
  });
}

TEST(Exchanges, TheRepliesOwnAnswerCountsItsFirstStepDoesNot) {
  expect_exchanges({
      {"[09:00] 彭慧：立新，确认函你这周内一定要拿到\n[09:02] 包立新：好 我明天一早就打电话催", "2026-03-15", "medium",
       "确认函"},
      {"[09:00] 郑国梁：王芳，周六前你把加班的安排报给我\n[09:02] 王芳：好 我问一下总部 明天回复你", "2026-03-10",
       "medium", "加班"},
      {"[09:00] 张伟：Ken，能不能这周内出一版报告？\n[09:02] Ken：这周内可以，周五给你。", "2026-03-13", "medium",
       "报告"},
      {"[09:00] 孔令辉：房卡提前做好，佳佳你负责，一点半前弄好", "2026-03-09", "medium", "房卡"},
  });
}

TEST(Exchanges, UrgencySaidBesideTheTaskCounts) {
  expect_exchanges({
      // A remark after the task in the same item.
      {"1. 采购部负责包装盒二次询价，月底前定下供应商；厂长特别交代这个优先处理", "2026-03-31", "high", "包装盒"},
      {"- R. Castillo to add expiry alerts by Friday. This is a blocker for closing the review.", "2026-03-13", "high",
       "expiry alerts"},
      // 必须 with a time of day that is today.
      {"[09:00] 王芳：@阿芳 两个会议团的房间两点前必须全部做好 会务组两点半就到", "2026-03-09", "high", "会议团"},
      // A problem raised with urgency, taken on at once by the next speaker.
      {"发言人2 00:00:01\n三班的投影仪又坏了 上课都用不了 这个比较急\n发言人1 00:00:06\n嗯 我去跟总务处说 "
       "今天就让他们来修",
       "2026-03-09", "high", "总务处"},
      // A stand-up's blocker names what holds work up, not the next task's urgency.
      {"Ada：字幕的 blocker 是台本还没有定稿\nBen：台本我今天催导演 下班前给你", "2026-03-09", "medium", "台本我"},
  });
}

TEST(Exchanges, TwoPeopleGoingOnAboutOneRequestMakeOneTask) {
  // The one asked pushes back, the asker insists, the one asked takes it on after all: one task, its day and
  // urgency the last ones said.
  const std::vector<std::pair<Exchange, std::size_t>> table = {
      {{"发言人1 00:00:01\n老蒋 库房的货架 你们组这周五之前装好\n发言人2 00:00:08\n周五 周五人不够啊 有两个师傅请假了\n"
        "发言人1 00:00:15\n那你从三组借一个人 三组那边我说过了\n发言人2 00:00:20\n那行 那周五前我装完",
        "2026-03-13", "medium", "货架"},
       1},
      {{"[09:00] Ann: @Raj could you send me the signed forms before Thursday?\n[09:05] Raj: Thursday's tricky, can "
        "I bring them Monday?\n[09:06] Ann: Monday's too late, the audit is Friday. Friday morning at the latest "
        "please, it's urgent\n[09:08] Raj: ok Friday morning",
        "2026-03-13", "high", "signed forms"},
       1},
      // Work handed to a group, or the asker's own, after the answer is a task of its own.
      {{"[09:00] Ann: @Raj could you send me the signed forms by Thursday?\n[09:05] Raj: sure\n[09:06] Ann: "
        "everyone please file your timesheets by Friday",
        "2026-03-12", "medium", "signed forms"},
       2},
      {{"[09:00] 许明：@小包 欢迎卡的设计稿你周三前跟一下\n[09:02] 小包：好的\n[09:03] 许明：值班表我下午排好发群里",
        "2026-03-11", "medium", "欢迎卡"},
       2},
  };
  for (const auto& [exchange, count] : table) {
    SCOPED_TRACE(exchange.text);
    EXPECT_EQ(make_rule_analyzer()->analyze(exchange.text, day("2026-03-09")).tasks.size(), count);
  }
  std::vector<Exchange> cases;
  for (const auto& [exchange, count] : table) cases.push_back(exchange);
  expect_exchanges(cases);
}

}  // namespace
}  // namespace tessaly::analysis::test
