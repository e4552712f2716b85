// Due dates: phrase × base date → date and granularity, with Monday-start weeks and month/year roll-over.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/due_dates.hpp"
#include "analysis/segmenter.hpp"
#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

struct Case {
  const char* phrase;
  const char* base;
  const char* due;  // nullptr: no date
  const char* granularity;
};

// 2026-03-11 is a Wednesday; 2026-03-14 a Saturday; 2026-03-15 a Sunday.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"今天", "2026-03-11", "2026-03-11", "day"},
      {"今晚", "2026-03-11", "2026-03-11", "day"},
      {"明天", "2026-03-11", "2026-03-12", "day"},
      {"后天", "2026-03-11", "2026-03-13", "day"},
      {"明天", "2026-12-31", "2027-01-01", "day"},
      {"周五前", "2026-03-11", "2026-03-13", "day"},
      {"本周五", "2026-03-11", "2026-03-13", "day"},
      {"这周三", "2026-03-11", "2026-03-11", "day"},
      {"这周一", "2026-03-11", "2026-03-16", "day"},  // already past: the coming Monday
      {"周五前", "2026-03-14", "2026-03-20", "day"},  // said on a Saturday: next Friday
      {"星期日", "2026-03-11", "2026-03-15", "day"},
      {"下周二", "2026-03-11", "2026-03-17", "day"},
      {"下周一", "2026-03-15", "2026-03-16", "day"},  // Sunday still belongs to the old week
      {"下下周一", "2026-03-11", "2026-03-23", "day"},
      {"周末", "2026-03-11", "2026-03-14", "day"},
      {"本周内", "2026-03-11", "2026-03-15", "week"},
      {"下周", "2026-03-11", nullptr, ""},  // vague: no day
      {"20号", "2026-03-11", "2026-03-20", "day"},
      {"5号", "2026-03-11", "2026-04-05", "day"},   // passed: next month
      {"31号", "2026-04-10", "2026-04-30", "day"},  // clamped to the month's end
      {"十五日", "2026-03-11", "2026-03-15", "day"},
      {"3月15日", "2026-03-11", "2026-03-15", "day"},
      {"三月二十号", "2026-03-11", "2026-03-20", "day"},
      {"3月1日", "2026-03-11", "2027-03-01", "day"},  // already past this year: next year
      {"1月5日", "2026-12-20", "2027-01-05", "day"},  // well past: next year
      {"2月30日", "2026-03-11", nullptr, nullptr},
      {"3.15前", "2026-03-11", "2026-03-15", "day"},
      {"3/15", "2026-03-11", "2026-03-15", "day"},
      {"12/31", "2026-03-11", "2026-12-31", "day"},
      {"2026-03-15", "2026-01-01", "2026-03-15", "day"},
      {"2027年1月8日", "2026-03-11", "2027-01-08", "day"},
      {"月底", "2026-03-11", "2026-03-31", "day"},
      {"月底", "2028-02-10", "2028-02-29", "day"},
      {"下个月底", "2026-12-05", "2027-01-31", "day"},
      {"4月底", "2026-03-11", "2026-04-30", "day"},
      {"月初", "2026-03-11", "2026-03-01", "month"},
      {"下个月初", "2026-12-11", "2027-01-01", "month"},
      {"下个月", "2026-03-11", nullptr, ""},
      {"三天内", "2026-03-11", "2026-03-14", "day"},
      {"10天后", "2026-03-30", "2026-04-09", "day"},
      {"两周内", "2026-03-11", "2026-03-25", "day"},
      {"5个工作日内", "2026-03-11", "2026-03-18", "day"},
      {"季度末", "2026-03-11", "2026-03-31", "day"},
      {"季度末", "2026-11-02", "2026-12-31", "day"},
      {"年底", "2026-03-11", "2026-12-31", "month"},
      {"明天早上9点前", "2026-03-11", "2026-03-12", "day"},
      {"today", "2026-03-11", "2026-03-11", "day"},
      {"EOD", "2026-03-11", "2026-03-11", "day"},
      {"tomorrow", "2026-03-11", "2026-03-12", "day"},
      {"by Friday", "2026-03-11", "2026-03-13", "day"},
      {"next Tuesday", "2026-03-11", "2026-03-17", "day"},
      {"end of week", "2026-03-11", "2026-03-13", "day"},
      {"next week", "2026-03-11", nullptr, ""},
      {"明天", "9999-12-31", nullptr, ""},  // past year 9999: no date rather than a five-digit year
      {"明天开始整理，周三交初稿", "2026-03-09", "2026-03-11", "day"},  // the deadline, not the start
      {"今天开始排查", "2026-03-09", nullptr, ""},
      {"运动会(11月3号)前两天", "2026-10-20", "2026-11-01", "day"},
      {"国庆后第一个工作日", "2026-09-20", "2026-10-08", "day"},
      {"Q2末", "2026-03-11", "2026-06-30", "day"},
      {"by the end of the month", "2026-03-11", "2026-03-31", "day"},
      {"before end of April", "2026-04-10", "2026-04-30", "day"},
      {"end of month", "2026-02-03", "2026-02-28", "day"},
      {"in 3 days", "2026-03-11", "2026-03-14", "day"},
      {"within two weeks", "2026-03-11", "2026-03-25", "day"},
      {"March 20", "2026-03-11", "2026-03-20", "day"},
      {"Jan 5th", "2026-12-20", "2027-01-05", "day"},
      {"end of day tomorrow", "2026-03-11", "2026-03-12", "day"},
      // "by the" before a day that starts with "the" makes it a limit.
      {"we talk tomorrow and it's done by the twenty sixth", "2026-03-11", "2026-03-26", "day"},
      {"we talk tomorrow and it's done by the 21st", "2026-03-11", "2026-03-21", "day"},
      // A day spent on the work, then the day it is handed on: the handover's.
      {"今天写接口文档，明天给测试组", "2026-03-11", "2026-03-12", "day"},
      {"I'll draft it this morning and send it over tomorrow", "2026-03-11", "2026-03-12", "day"},
      {"今天整理数据，明天例会上讨论", "2026-03-11", "2026-03-11", "day"},
      {"today I'll tidy the sheet, tomorrow is the review", "2026-03-11", "2026-03-11", "day"},
      // The end of a day named after it is that day's end, not today's.
      {"by end of day thursday", "2026-03-11", "2026-03-12", "day"},
      {"EOD Friday, the billing run is Monday", "2026-03-11", "2026-03-13", "day"},
      {"close of business on Monday", "2026-03-11", "2026-03-16", "day"},
      {"by the end of the day, Friday is too late", "2026-03-11", "2026-03-11", "day"},
      {"by Friday 20 March", "2026-03-11", "2026-03-20", "day"},  // the date written beside the weekday
      {"Tuesday next week", "2026-03-11", "2026-03-17", "day"},
      {"Saturday 21st", "2026-03-11", "2026-03-21", "day"},
      {"before the end of Q3", "2026-03-11", "2026-09-30", "day"},
      {"明天就开始，周五前交", "2026-03-11", "2026-03-13", "day"},
      {"我今天 就 开始 弄", "2026-03-11", nullptr, ""},  // a start, with a spoken pause
      // A first step with no other day is the work to do by then; "先不…" is none.
      {"请王老师明天先跟家长当面沟通", "2026-03-11", "2026-03-12", "day"},
      {"明天先碰一下，周五前交方案", "2026-03-11", "2026-03-13", "day"},
      {"今天先不定 你可以写个方案", "2026-03-11", nullptr, ""},
      {"两天 后 复查", "2026-03-11", "2026-03-13", "day"},
      {"国庆节前两天", "2026-09-10", "2026-09-29", "day"},
      {"on the twenty second", "2026-03-11", "2026-03-22", "day"},  // days spelled out
      {"the fifteenth of April", "2026-03-11", "2026-04-15", "day"},
      {"by the first", "2026-03-11", "2026-04-01", "day"},
      {"八月 十二号", "2026-03-11", "2026-08-12", "day"},
      {"10月1日至7日", "2026-09-20", "2026-10-07", "day"},               // a span ends on its last day
      {"整理今天的记录 明天发群里", "2026-03-11", "2026-03-12", "day"},  // 今天 qualifies a noun
      {"the second round", "2026-03-11", nullptr, nullptr},
      // Numbers that are not dates.
      {"更新一下 月底前发", "2026-03-11", "2026-03-31", "day"},  // the 下 of 一下 starts no 下月底
      {"5号机周五前检修", "2026-03-11", "2026-03-13", "day"},    // a machine's number
      {"整理2月份的数据", "2026-03-11", nullptr, nullptr},       // a month gone by, not next year's
      {"预算3.5万", "2026-03-11", nullptr, nullptr},
      {"版本v1.2", "2026-03-11", nullptr, nullptr},
      {"完成了1/2", "2026-03-11", nullptr, nullptr},
      {"周报", "2026-03-11", nullptr, nullptr},
      {"Monthly review", "2026-03-11", nullptr, nullptr},
      {"本月20号", "2026-05-06", "2026-05-20", "day"},
      {"call them today, get someone out tomorrow at the latest", "2026-03-11", "2026-03-12", "day"},
      {"review it on Monday before it goes to the board on 30 July", "2026-07-20", "2026-07-30", "day"},
      {"这个月15号前", "2026-06-08", "2026-06-15", "day"},
      // A time of day as a limit with no day is the meeting's own day; after a day it belongs to that day.
      {"一点半前弄好", "2026-03-11", "2026-03-11", "day"},
      {"两点 之前 做好", "2026-03-11", "2026-03-11", "day"},
      {"14:00前到位", "2026-03-11", "2026-03-11", "day"},
      {"before 2pm", "2026-03-11", "2026-03-11", "day"},
      {"by noon", "2026-03-11", "2026-03-11", "day"},
      {"before lunch", "2026-03-11", "2026-03-11", "day"},
      {"tomorrow by 5pm", "2026-03-11", "2026-03-12", "day"},
      {"Friday before noon", "2026-03-11", "2026-03-13", "day"},
      {"两点半开会", "2026-03-11", nullptr, nullptr},      // a time, no limit
      {"每天两点前报数", "2026-03-11", nullptr, nullptr},  // a routine
      {"checkout until 2 pm", "2026-03-11", nullptr, nullptr},
      // The day the meeting ends is no day anything is due.
      {"好 今天就到这", "2026-03-11", nullptr, nullptr},
      {"行 今天先这样 散会", "2026-03-11", nullptr, nullptr},
      {"that's all for today", "2026-03-11", nullptr, nullptr},
      // A day inside the week limit is the day meant; a possessive day says when only after "in", "at"...
      {"本周内签完，5月29日", "2026-05-27", "2026-05-29", "day"},
      {"remind them in tomorrow's tutor time", "2026-03-11", "2026-03-12", "day"},
      {"send today's figures", "2026-03-11", nullptr, nullptr},
  };
  return table;
}

TEST(DueDates, PhraseAndBaseGiveDateAndGranularity) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(std::string(c.phrase) + " @ " + c.base);
    const Doc doc = make_doc(utf8::decode(c.phrase).value());
    const auto found = pick_due_date(find_due_dates(doc.text, doc.lower, Span{0, doc.text.size()}, day(c.base)));
    if (c.due == nullptr) {
      EXPECT_FALSE(found.has_value()) << format_iso_date(found->date);
      continue;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(format_iso_date(found->date), c.due);
    EXPECT_EQ(found->granularity, c.granularity);
  }
}

TEST(DueDates, ALimitWinsOverAnEarlierMention) {
  // "明天开会讨论，周五前提交": the task is due by the limit, not at the first date named.
  const Doc doc = make_doc(utf8::decode("明天开会讨论，周五前提交").value());
  const auto found = pick_due_date(find_due_dates(doc.text, doc.lower, Span{0, doc.text.size()}, day("2026-03-11")));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(format_iso_date(found->date), "2026-03-13");
  EXPECT_TRUE(found->deadline);
}

TEST(DueDates, TheRequestsLimitAfterSoBeatsTheReasonsLimit) {
  struct Case {
    const char* line;
    const char* due;
  };
  // 2026-03-11 is a Wednesday.
  const std::vector<Case> cases = {
      {"the auditors want the pack before their visit on Monday so Dana can you send me a draft by Friday",
       "2026-03-13"},
      {"客户周一前要看报价，所以小周你周五前把初稿发我", "2026-03-13"},
      // "also" is no "so": the first limit holds.
      {"Dana can you send me the draft by Friday and also book the room before Monday", "2026-03-13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto a = make_rule_analyzer()->analyze(c.line, day("2026-03-11"));
    ASSERT_FALSE(a.tasks.empty());
    ASSERT_TRUE(a.tasks[0].due_date.has_value());
    EXPECT_EQ(format_iso_date(*a.tasks[0].due_date), c.due);
  }
}

TEST(DueDates, TimeOfDayBelongsToThePhrase) {
  const auto a = make_rule_analyzer()->analyze("注意：明天下午3点半之前提交周报。", day("2026-03-11"));
  ASSERT_EQ(a.tasks.size(), 1u);
  EXPECT_EQ(a.tasks[0].title, "提交周报");
  EXPECT_EQ(format_iso_date(a.tasks[0].due_date.value()), "2026-03-12");
}

TEST(DueDates, TasksCarryThemWithoutThePhraseInTheTitle) {
  const auto a = make_rule_analyzer()->analyze("张伟：我来在下周三之前提交测试报告。", day("2026-03-11"));
  ASSERT_EQ(a.tasks.size(), 1u);
  EXPECT_EQ(a.tasks[0].title, "提交测试报告");
  ASSERT_TRUE(a.tasks[0].due_date.has_value());
  EXPECT_EQ(format_iso_date(*a.tasks[0].due_date), "2026-03-18");
  EXPECT_EQ(a.tasks[0].due_granularity, domain::DueGranularity::day);

  const auto none = make_rule_analyzer()->analyze("张伟：我来整理会议纪要。", day("2026-03-11"));
  ASSERT_EQ(none.tasks.size(), 1u);
  EXPECT_FALSE(none.tasks[0].due_date.has_value());
  EXPECT_EQ(none.tasks[0].due_granularity, domain::DueGranularity::unknown);
}

}  // namespace
}  // namespace tessaly::analysis::test

namespace tessaly::analysis::test {
namespace {

TEST(DueDates, ATableRowsDueColumnBeatsItsNotes) {
  struct Row {
    const char* table;
    const char* due;
  };
  const std::vector<Row> rows = {
      {"| 事项 | 负责人 | 截止 | 备注 |\n|---|---|---|---|\n| 借展协议签署 | 高若岚 | 5月29日 | 省馆催了，务必本周签完 "
       "|",
       "2026-05-29"},
      {"| Item | Owner | Due | Notes |\n|---|---|---|---|\n| Confirm the rota for refit week (20-24 Apr) | Sean Whelan "
       "| "
       "Thu 16 Apr | needed before the agency cut-off |",
       "2026-04-16"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.table);
    const auto a = make_rule_analyzer()->analyze(r.table, day("2026-04-13"));
    ASSERT_EQ(a.tasks.size(), 1u);
    ASSERT_TRUE(a.tasks[0].due_date.has_value());
    EXPECT_EQ(format_iso_date(*a.tasks[0].due_date), r.due);
  }
}

}  // namespace
}  // namespace tessaly::analysis::test
