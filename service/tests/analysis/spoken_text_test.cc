// Transcribed speech: no punctuation, one-character verbs, fillers, words said twice and words taken back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

struct SpokenCase {
  const char* turn;
  std::optional<std::string> owner;
  std::optional<std::string> due;
};

// Each turn holds exactly one task, with this owner and due date.
void expect_one_task(const std::vector<SpokenCase>& table) {
  const auto analyzer = make_rule_analyzer();
  for (const SpokenCase& c : table) {
    SCOPED_TRACE(c.turn);
    const Analysis a = analyzer->analyze(c.turn, day("2026-03-11"));
    expect_invariants(c.turn, a);
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].assignee_name, c.owner);
    const std::optional<std::string> due =
        a.tasks[0].due_date ? std::optional<std::string>(format_iso_date(*a.tasks[0].due_date)) : std::nullopt;
    EXPECT_EQ(due, c.due);
  }
}

TEST(SpokenText, SpokenVerbsOfWork) {
  expect_one_task({
      {"发言人1 00:00:05\n嗯 各车间 周四之前把设备点检表交到我这", std::nullopt, "2026-03-12"},
      {"发言人1 00:00:05\n各个门店 明天下班前把盘点结果报给财务", std::nullopt, "2026-03-12"},
      {"发言人1 00:00:05\n大家月底之前把自己的考勤都核一下", std::nullopt, "2026-03-31"},
      {"发言人1 00:00:05\n各班组长 周五前把过期的物料清掉", std::nullopt, "2026-03-13"},
      {"发言人1 00:00:05\n各位老师 周五前把家长回执收回来", std::nullopt, "2026-03-13"},
      {"发言人1 00:00:05\n各班组 这周内把新的安全规程都学一遍", std::nullopt, "2026-03-15"},
      {"发言人1 00:00:05\n小邱你把门口的指示牌贴好 周日之前吧", "小邱", "2026-03-15"},
      // The word after a spoken request is its verb.
      {"Speaker 1 00:00:05\ncould someone tidy the shared drive by Friday", std::nullopt, "2026-03-13"},
  });
  // "收到" and "拿到" tell what came in, not what to do.
  expect_no_tasks({"发言人2 00:00:10\n嗯 样品我昨天收到了", "发言人2 00:00:10\n报价单上周就拿到了",
                   "发言人2 00:00:10\n这个方案看上去还行", "Speaker 2 00:00:10\ncan you believe the weather this week"},
                  day("2026-03-11"));
}

TEST(SpokenText, TheWordSaidLastHolds) {
  expect_one_task({
      // Days taken back.
      {"发言人1 00:00:05\n小周 那个样品 周五 哦不对 下周二之前寄给客户", "小周", "2026-03-17"},
      {"发言人1 00:00:05\n小周你把报价单 周一 不对 周二之前发给客户", "小周", "2026-03-17"},
      {"Speaker 1 00:00:05\nMaya can you send the slides to the client this Friday, sorry, Thursday", "Maya",
       "2026-03-12"},
      {"Speaker 1 00:00:05\nJo please book the room by wednesday no wait thursday", "Jo", "2026-03-12"},
      {"Speaker 1 00:00:05\nJo could you send the report to the bank by monday I mean tuesday", "Jo", "2026-03-17"},
      // People taken back.
      {"发言人1 00:00:05\n这个 小王 不对 小李 你来跟一下 周五之前给我", "小李", "2026-03-13"},
      {"Speaker 1 00:00:05\nTom sorry Priya can you call the supplier by Friday", "Priya", "2026-03-13"},
      // A withdrawal with one word on one side only takes nothing back.
      {"Speaker 1 00:00:05\nsorry Jo can you book the room by Friday", "Jo", "2026-03-13"},
  });
}

TEST(SpokenText, FalseStartsAndHesitationsHideNothing) {
  expect_one_task({
      {"发言人1 00:00:05\n小周 小周你把报价单周五之前发给客户", "小周", "2026-03-13"},
      {"发言人1 00:00:05\n那个 小周 嗯 你 你这周五之前把报价单发给客户", "小周", "2026-03-13"},
      {"Speaker 1 00:00:05\nTom um can you uh book the room by Friday", "Tom", "2026-03-13"},
      {"Speaker 1 00:00:33\nperfect and Lena uh Lena please send the minutes to everyone by end of day", "Lena",
       "2026-03-11"},
      {"Speaker 2 00:00:05\nyeah I'll I'll send the invoice on Monday", "Speaker 2", "2026-03-16"},
  });
  // The quote is the text as written; the title reads as meant.
  const std::string text = "Speaker 1 00:00:05\nJo can you uh book the the meeting room for friday";
  const Analysis a = make_rule_analyzer()->analyze(text, day("2026-03-11"));
  expect_invariants(text, a);
  ASSERT_EQ(a.tasks.size(), 1u);
  EXPECT_EQ(a.tasks[0].evidence_quote, "Jo can you uh book the the meeting room for friday");
  EXPECT_EQ(a.tasks[0].title, "Book the meeting room");
}

// A request to someone that they hand on at once ("那这个 小温你跟一下") is one task, of the one it went to;
// the turns after it settle it, unless they close the meeting.
TEST(SpokenText, TurnsThatSettleARequest) {
  expect_one_task({
      {"发言人2 00:01:10\n贾总 还有个事 仓库那批货的质检报告 客户要我们周五之前发过去\n贾志明 00:01:20\n那这个 "
       "小温你跟一下\n"
       "温丽 00:01:25\n好的",
       "温丽", "2026-03-13"},
      {"Speaker 1 00:01:10\nPaul the landlord wants the signed lease back before Friday\nPaul Reed 00:01:20\nok Nina "
       "can you sort that out today\nNina 00:01:25\nsure",
       "Nina", "2026-03-11"},
      // The chair's close of the meeting gives no day.
      {"发言人1 00:03:10\n小顾 有时间的话把样品架整理一下 不着急\n发言人2 00:03:15\n嗯 好\n发言人1 00:03:18\n行 "
       "今天就到这",
       "小顾", std::nullopt},
      {"Speaker 1 00:03:10\nJo if you get a chance could you tidy the supply cupboard no rush\n"
       "Jo Baker 00:03:15\nsure\nSpeaker 1 00:03:18\nok that's it for today",
       "Jo Baker", std::nullopt},
      // The asker takes the answer's day back, and the one asked takes the new one.
      {"Speaker 1 00:00:10\nthe printer contract needs renewing Sam can you take that one\nSam Cole 00:00:20\nsure I "
       "will have it signed by friday\nSpeaker 1 00:00:30\nactually wait no the supplier closes early this week so we "
       "need it by thursday\nSam Cole 00:00:40\nokay thursday then I will call them first thing tomorrow",
       "Sam Cole", "2026-03-12"},
      {"发言人1 00:00:10\n小吴 展会的报名表你周五之前交一下\n发言人2 00:00:20\n好 周五之前交\n发言人1 00:00:30\n哦不对 "
       "主办方说周四就截止了 还是周四之前吧\n发言人2 00:00:40\n好 那我周四之前交",
       "小吴", "2026-03-12"},
      // Taken on, not handed on.
      {"发言人2 00:01:10\n贾总 还有个事 仓库那批货的质检报告 客户要我们周五之前发过去\n贾志明 00:01:20\n好 这个我来跟",
       "贾志明", "2026-03-13"},
  });
}

// Accepting, then asking someone else for work of its own ("好的。另外请…"), hands the request on to nobody.
TEST(SpokenText, WorkOfItsOwnAfterAcceptingIsASecondTask) {
  const auto analyzer = make_rule_analyzer();
  for (const char* text : {"周敏：小唐，标书周四前发我。\n唐杰：好的。另外请小罗把报价单核一遍，明天给您。",
                           "周敏：小唐，标书周四前发我。\n唐杰：好的。还有，请小罗把报价单核一遍，明天给您。"}) {
    SCOPED_TRACE(text);
    const Analysis a = analyzer->analyze(text, day("2026-03-11"));
    expect_invariants(text, a);
    ASSERT_EQ(a.tasks.size(), 2u);
    EXPECT_NE(a.tasks[0].assignee_name, std::optional<std::string>("小罗"));
    EXPECT_EQ(a.tasks[1].assignee_name, std::optional<std::string>("小罗"));
  }
}

}  // namespace
}  // namespace tessaly::analysis::test
