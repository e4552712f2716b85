// Whole meetings as people write them, with the tasks a careful reader would list.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

// One row of a hand-written answer key. Each field is compared for exact equality with the task at
// the same position, so rows must stand in the order the analyzer returns its tasks.
struct ExpectedTask {
  std::string title;
  // An empty owner or due date is itself an expectation: the task must have none. It does not mean
  // the field goes unchecked.
  std::optional<std::string> owner;
  std::optional<std::string> due;
  std::string priority;
  // The full evidence text, not a fragment. When a reply belongs to the task, the quote runs
  // across the line break and includes the next turn's timestamp and speaker.
  std::string quote;
};

// Runs the whole text through a fresh rule analyzer, checks the shared invariants, then compares
// tasks pair by pair. Relative dates are resolved against base, so the expected dates hold only
// for that day.
void expect_tasks(const std::string& minutes, Date base, const std::vector<ExpectedTask>& expected) {
  const Analysis a = make_rule_analyzer()->analyze(minutes, base);
  expect_invariants(minutes, a);
  // A fatal check, because the loop below indexes a.tasks by the expected count. It leaves only
  // this helper; the calling test goes on with its next statement.
  ASSERT_EQ(a.tasks.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Names the row in every failure of this pass, since the checks alone would not tell which
    // task differed.
    SCOPED_TRACE(expected[i].quote);
    const TaskCandidate& t = a.tasks[i];
    EXPECT_EQ(t.title, expected[i].title);
    EXPECT_EQ(t.assignee_name, expected[i].owner);
    // Formats the date only when there is one, so a missing date compares as nullopt against
    // nullopt and is never dereferenced.
    EXPECT_EQ(t.due_date ? std::optional<std::string>(format_iso_date(*t.due_date)) : std::nullopt, expected[i].due);
    EXPECT_EQ(to_string(t.priority), expected[i].priority);
    EXPECT_EQ(t.evidence_quote, expected[i].quote);
  }
}

// Three header lines, a blank line and seventeen timed turns. Adding or removing a line changes
// the segment count and may shift the indexes checked in the test below.
const std::string kChineseMeeting =
    "产品周会纪要\n"
    "时间：2026-03-11（周三） 14:00\n"
    "参会人：张伟、李娜、王小明、陈静、刘洋\n"
    "\n"
    "[00:00:15] 张伟：好，我们开始。先同步一下上周的进展。\n"
    "[00:01:02] 李娜：支付回调的问题已经修复了，昨天晚上发布的。\n"
    "[00:02:30] 王小明：首页加载还是慢，我觉得可能是图片没有压缩。\n"
    "[00:03:10] 张伟：那王小明你负责首页性能优化，下周三前给个方案。\n"
    "[00:04:05] 王小明：好的，没问题。\n"
    "[00:04:40] 陈静：测试环境的数据库要不要升级？\n"
    "[00:05:12] 张伟：先不升级了，等下个月再看。\n"
    "[00:06:00] 张伟：李娜，你周五前把接口文档整理一下，发给刘洋。\n"
    "[00:06:45] 李娜：行，我来整理，顺便把错误码也补上。\n"
    "[00:07:30] 刘洋：我这边拿到文档以后，3月20日之前完成联调。\n"
    "[00:08:15] 陈静：回归测试用例我明天补齐，有几个紧急的问题需要优先处理。\n"
    "[00:09:00] 张伟：如果客户那边有新的反馈，大家第一时间同步到群里。\n"
    "[00:09:40] 王小明：数据看板由陈静负责对接，月底上线。\n"
    "[00:10:20] 张伟：还有，会议纪要我来发，今天下班前。\n"
    "[00:11:05] 刘洋：我想问一下，新版本的发布时间定了吗？\n"
    "[00:11:30] 张伟：暂定4月10日，具体等评审完再说。\n"
    "[00:12:10] 张伟：好，今天就到这里，谢谢大家。\n";

// The base day is a Wednesday, so 周五 is March 13, 下周三 is March 18 and 月底 is March 31. The turn at
// 00:06:45 is split: its 行 closes the quote of the task 李娜 was given, and the rest becomes a task
// of her own, with no date and low priority.
TEST(EndToEnd, ChineseProductMeeting) {
  // Not tasks: the progress report (已经修复了), the opinion (我觉得), the question (要不要), the deferral
  // (先不升级了), the hypothetical (如果), the release date still to be decided (暂定...再说), the thanks.
  expect_tasks(
      kChineseMeeting, day("2026-03-11"),
      {
          {"优化首页性能", "王小明", "2026-03-18", "medium",
           "那王小明你负责首页性能优化，下周三前给个方案。\n[00:04:05] 王小明：好的，没问题"},  // accepted
          {"整理接口文档", "李娜", "2026-03-13", "medium",
           "李娜，你周五前把接口文档整理一下，发给刘洋。\n[00:06:45] 李娜：行"},
          {"整理，补上错误码", "李娜", std::nullopt, "low", "我来整理，顺便把错误码也补上"},
          {"完成联调", "刘洋", "2026-03-20", "medium", "我这边拿到文档以后，3月20日之前完成联调"},
          {"补齐回归测试用例", "陈静", "2026-03-12", "high", "回归测试用例我明天补齐，有几个紧急的问题需要优先处理"},
          {"对接数据看板", "陈静", "2026-03-31", "medium", "数据看板由陈静负责对接，月底上线"},
          {"发会议纪要", "张伟", "2026-03-11", "medium", "会议纪要我来发，今天下班前"},
      });
  // Segments are not part of ExpectedTask, so the text is analyzed again to look at them.
  const Analysis a = make_rule_analyzer()->analyze(kChineseMeeting, day("2026-03-11"));
  // Three header lines plus seventeen turns make 20; the blank line gives no segment. The check is
  // fatal because index 3 is read next.
  ASSERT_EQ(a.segments.size(), 20u);
  EXPECT_EQ(a.segments[3].speaker, std::optional<std::string>("张伟"));
  // Index 3 is the first turn after the headers, and its [00:00:15] is 15 seconds, or 15000 ms.
  EXPECT_EQ(a.segments[3].start_ms, 15000);
  EXPECT_EQ(a.segments.back().start_ms, 12 * 60 * 1000 + 10 * 1000);
}

// Mixes spoken turns with a closing list, so owners come from the speaker, from a name in the
// sentence or from the start of a list item.
const std::string kEnglishMeeting =
    "Weekly sync — March 11\n"
    "Attendees: Tom, Mary, Alex\n"
    "\n"
    "Tom: Quick update, the login fix was deployed yesterday.\n"
    "Mary: I'll send the release notes to the client by Friday.\n"
    "Alex: I think we should revisit the pricing page.\n"
    "Tom: Alex, please review the API spec before next Tuesday, it's urgent.\n"
    "Mary: If the vendor replies, we can schedule a call.\n"
    "Tom: Action item: Mary to update the roadmap by end of month.\n"
    "Alex: Can you share the deck?\n"
    "Tom: We need to finish the migration within 2 weeks, and I will draft the plan tomorrow.\n"
    "Mary: Maybe I'll try to look into the flaky tests when I have time.\n"
    "\n"
    "Action items:\n"
    "- Tom: book the venue for the offsite (March 20)\n"
    "- TODO: clean up the staging data\n";

// Counting from Wednesday March 11, "next Tuesday" is March 17 and "within 2 weeks" is March 25.
// Tom's migration turn gives two tasks: "we" leaves the first without an owner, while "I" makes
// the second his.
TEST(EndToEnd, EnglishWeeklySync) {
  expect_tasks(kEnglishMeeting, day("2026-03-11"),
               {
                   {"Send the release notes to the client", "Mary", "2026-03-13", "medium",
                    "I'll send the release notes to the client by Friday"},
                   {"Review the API spec", "Alex", "2026-03-17", "high",
                    "Alex, please review the API spec before next Tuesday, it's urgent"},
                   {"Update the roadmap", "Mary", "2026-03-31", "medium", "Mary to update the roadmap by end of month"},
                   {"Finish the migration", std::nullopt, "2026-03-25", "medium",
                    "We need to finish the migration within 2 weeks"},
                   {"Draft the plan", "Tom", "2026-03-12", "medium", "I will draft the plan tomorrow"},
                   {"Look into the flaky tests", "Mary", std::nullopt, "low",
                    "Maybe I'll try to look into the flaky tests when I have time"},
                   {"Book the venue for the offsite", "Tom", "2026-03-20", "medium",
                    "book the venue for the offsite (March 20)"},
                   {"Clean up the staging data", std::nullopt, std::nullopt, "medium", "clean up the staging data"},
               });
  // Confidence is not in ExpectedTask either, so it is read from a second run. The indexes follow
  // the rows above: 5 is the flaky tests, 0 the release notes.
  const Analysis a = make_rule_analyzer()->analyze(kEnglishMeeting, day("2026-03-11"));
  EXPECT_LT(a.tasks[5].confidence, 0.5);  // hedged
  EXPECT_GE(a.tasks[0].confidence, 0.8);  // owner, date and a promise
}

// The same three facts written as labelled fields, in brackets and as table cells. 下周五 is the
// Friday of the following week, March 20, and 3/25 is read as month then day. The table's heading
// row must give no task, and the quote of its data row leaves out the outer bars.
TEST(EndToEnd, FormalActionItemsWithFieldsAndATable) {
  const std::string minutes =
      "行动项：\n"
      "1. 完成登录模块重构，责任人：张伟，截止：3月20日\n"
      "2. 输出竞品分析报告 负责人：李娜 完成时间：下周五\n"
      "3. 对接支付渠道（王芳，3/25）\n"
      "| 事项 | 负责人 | 截止 |\n"
      "| 上线灰度方案 | 刘洋 | 4月1日 |\n";
  expect_tasks(
      minutes, day("2026-03-11"),
      {
          {"完成登录模块重构", "张伟", "2026-03-20", "medium", "完成登录模块重构，责任人：张伟，截止：3月20日"},
          {"输出竞品分析报告", "李娜", "2026-03-20", "medium", "输出竞品分析报告 负责人：李娜 完成时间：下周五"},
          {"对接支付渠道", "王芳", "2026-03-25", "medium", "对接支付渠道（王芳，3/25）"},
          {"上线灰度方案", "刘洋", "2026-04-01", "medium", "上线灰度方案 | 刘洋 | 4月1日"},
      });
}

}  // namespace
}  // namespace tessaly::analysis::test
