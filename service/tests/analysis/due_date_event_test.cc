// Due dates counted from events: the day a meeting gives an event (or a holiday's), read from the whole text,
// with the offset said in a line of it. An event the meeting never dates gives no day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/due_dates.hpp"
#include "analysis/events.hpp"
#include "analysis/segmenter.hpp"
#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

struct Case {
  const char* meeting;  // the task is its last line
  const char* base;
  const char* due;  // nullptr: no date
};

std::optional<DuePhrase> due_of_last_line(const Case& c) {
  const Doc doc = make_doc(utf8::decode(c.meeting).value());
  const EventCalendar events = build_event_calendar(doc.text, doc.lower, day(c.base));
  const std::size_t last = doc.text.rfind(U'\n');
  const Span line{last == std::u32string::npos ? 0 : last + 1, doc.text.size()};
  return pick_due_date(find_due_dates(doc.text, doc.lower, line, day(c.base), &events));
}

TEST(DueDatesFromEvents, CountFromTheDayTheMeetingGivesTheEvent) {
  // 2026-03-09 is a Monday.
  const std::vector<Case> cases = {
      {"答辩定在6月18号。\n答辩前三天把PPT发给导师", "2026-06-01", "2026-06-15"},
      {"年会（12月20日）的场地还没定\n年会前一周确认场地", "2026-12-01", "2026-12-13"},
      {"周四下午开董事会。\n董事会当天带上签字版", "2026-03-09", "2026-03-12"},
      {"验收定在周五。\n验收后两个工作日内提交整改单", "2026-03-11", "2026-03-17"},
      {"负责10月9日的校庆，校庆前两天布置礼堂", "2026-09-20", "2026-10-07"},
      {"在4月20日省里督查前一周完成自查", "2026-04-01", "2026-04-13"},
      {"demo day 是7月3号\ndemo day 前一天彩排", "2026-06-20", "2026-07-02"},
      {"教师节前两天把贺卡准备好", "2026-09-01", "2026-09-08"},
      {"元旦前一周发放假通知", "2026-12-10", "2026-12-25"},
      {"The audit is on 14 May.\nSend the binder two days before the audit", "2026-05-01", "2026-05-12"},
      {"the move is on Friday, pack the archive the day before", "2026-03-09", "2026-03-12"},
      {"the fair opens on June 9\nprint the flyers a week before the fair", "2026-05-20", "2026-06-02"},
      // The noun of the verb that dates the event names it too.
      {"the showroom opens on 12 May.\nhang the signs two days before the opening", "2026-05-01", "2026-05-10"},
      {"the new cohort arrives on Monday 8 June\nbook the minibus the day before arrival", "2026-06-01", "2026-06-07"},
      {"the review is on 10 June\nfinish the slides before then", "2026-06-01", "2026-06-10"},
      {"the launch is still set for April 30\nwe need screenshots 3 working days before launch", "2026-04-01",
       "2026-04-27"},
      {"Prime Day 暂定 7/14\nPrime Day 前三周交稿", "2026-06-01", "2026-06-23"},  // not New Year's Day
      {"Next meeting: 12 March\nsend the minutes before the next meeting", "2026-03-02", "2026-03-12"},
      {"背景：5月16日（周六）的婚礼\n婚礼前三天发效果图", "2026-05-06", "2026-05-13"},
      // A question asks the event's day and the next turn gives it.
      {"甲：答辩时间定了吗\n乙：学院通知是五月二十号\n甲：答辩前三天把PPT发我", "2026-05-04", "2026-05-17"},
      {"甲：验收是哪天\n乙：下周四\n甲：验收前一天把现场清干净", "2026-05-04", "2026-05-13"},
      {"复查我约的是6月3号上午 复查前一天提醒病人空腹", "2026-05-25", "2026-06-02"},
      // After a holiday given as a range is after its last day; a day the meeting gives beats the calendar's.
      {"春节放假时间为2月15日至2月23日。\n春节后第一个工作日前交票据", "2026-02-02", "2026-02-24"},
      {"春节前一周清消防通道 春节是2月17号", "2026-01-20", "2026-02-10"},
      // The event named by what happens on its day, by who booked it, or by the question that asked its day.
      {"一案定于6月26日开庭。\n要求在开庭前一周完成证据目录", "2026-06-08", "2026-06-19"},
      {"这个验收我跟监理约的是5月20号 验收前一天给我一个清单", "2026-05-12", "2026-05-19"},
      {"甲：下个月那个义诊 场地定了没有\n乙：定了 五月九号在滨湖公园\n甲：报名表在义诊前三天准备好", "2026-04-22",
       "2026-05-06"},
      {"还有车展 四月十号开始 一共五天\n车展前三天把名单给我", "2026-03-28", "2026-04-07"},
      {"预展定在5月20日。\n预展开幕前一周完成媒体邀请", "2026-04-28", "2026-05-13"},
      // A countdown dates the event, from the day said before it if there is one.
      {"离开板还有九天\n开板前两天把初级道压好", "2026-12-03", "2026-12-10"},
      {"下周二 那离开板就剩四天了\n开板前一周做一次考核", "2026-12-03", "2026-12-05"},
      // A count said before 前 ("三天前") after the event's name.
      {"听证会定于6月17日上午举行。\n在听证会三天前通知客户", "2026-06-08", "2026-06-14"},
      {"重阳节前一周给我看节目单", "2026-09-15", "2026-10-11"},
      // One character standing for the event the meeting dates.
      {"期中考试是4月15号\n复习卷能不能在考前一周印出来", "2026-03-11", "2026-04-08"},
      {"春拍定在5月23日。\n拍前三天给买家发短信", "2026-04-28", "2026-05-20"},
      // A holiday's name inside an event's is no day of its own.
      {"元旦晚会定在12月30号下午 各班的节目在晚会前三天报到团委", "2026-12-20", "2026-12-27"},
      // Lunar festivals have their days, this year's or, once over, next year's.
      {"七夕前两天把花束订好", "2026-08-01", "2026-08-17"},
      {"春节后第一个工作日交报表", "2026-01-10", "2026-02-23"},
      {"中秋前一周发月饼", "2026-10-10", "2027-09-08"},
      // The event named by words inside those around its day, after a pause, or past an aside in brackets.
      {"8月8日青瓷特展就要开展了\n讲解词的终稿开展前三天给我", "2026-07-27", "2026-08-05"},
      {"甲：选举日是 是26号吧\n乙：选举日前一天把票箱搬过去", "2026-05-12", "2026-05-25"},
      {"听证的时间定了，6月18日上午九点\n听证前一周给我一稿", "2026-06-01", "2026-06-11"},
      {"The Silva reunion (60 guests) is confirmed for Saturday 23 May.\nprint the menus two weeks before the reunion",
       "2026-05-07", "2026-05-09"},
      {"对了 下周四那个 嗯 市里的消防检查 要来\n消防检查前一天把通道清出来", "2026-11-03", "2026-11-11"},
      // "提前两天": counted back from the day just said.
      {"材料九月五号截止，提前两天给我", "2026-08-20", "2026-09-03"},
      {"周五开会，提前一天把材料发我", "2026-03-09", "2026-03-12"},
      // A name of several words is named by its initials too.
      {"The annual general meeting is on 14 May.\nFile the accounts before the AGM", "2026-05-01", "2026-05-14"},
      // A weekday before an event: the last such day before it.
      {"The gala is on Saturday 23 May.\nclean the hall by the Friday before the gala", "2026-05-07", "2026-05-22"},
      {"The gala is on Saturday 23 May.\nbook the band by the Saturday before the gala", "2026-05-07", "2026-05-16"},
      // Due by the event, and a day counted from it for the handover: the handover's day.
      {"复检定在5月20号 在复检之前把线路查一遍 复检前一天给我一个清单", "2026-05-12", "2026-05-19"},
      // Counted from when something is done, with its day said after.
      {"客户说验收完三个工作日内要把赔付单给他们 验收是这周三", "2026-12-14", "2026-12-21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meeting);
    const auto found = due_of_last_line(c);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(format_iso_date(found->date), c.due);
  }
}

TEST(DueDatesFromEvents, AnEventWithoutADayGivesNone) {
  const std::vector<Case> cases = {
      {"验房当天拍照存档", "2026-03-09", nullptr},
      {"评审前两天提交材料", "2026-03-09", nullptr},
      {"收到样品后三个工作日内出报告", "2026-03-09", nullptr},
      {"整改完三天内提交报告", "2026-03-09", nullptr},
      {"期中考试是4月15号\n班前会改到七点四十", "2026-03-11", nullptr},  // "班前会" counts from nothing
      {"设备到了以后三天内装好", "2026-03-09", nullptr},
      {"the day before the demo, check the room", "2026-03-09", nullptr},
      {"周六晚上闭店后换陈列", "2026-03-09", "2026-03-14"},    // "闭店后" counts nothing: the day said stays
      {"会后三天内把纪要发出来", "2026-03-09", "2026-03-12"},  // after the meeting itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meeting);
    const auto found = due_of_last_line(c);
    if (c.due == nullptr) {
      EXPECT_FALSE(found.has_value()) << format_iso_date(found->date);
    } else {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(format_iso_date(found->date), c.due);
    }
  }
}

TEST(DueDatesFromEvents, TheReplyAgreesTheDay) {
  // 2026-03-09 is a Monday.
  struct Reply {
    const char* chat;
    const char* due;
  };
  const std::vector<Reply> cases = {
      // A counter-offer, settled by the asker.
      {"[09:00] 张伟：王芳，报价单周三前发我\n[09:05] 王芳：周三有点赶，周四行吗\n[09:06] 张伟：行，周四",
       "2026-03-12"},
      // The asker restating the offered day of the month without its month means that day.
      {"[09:00] 张伟：王芳，报价单月底前发我\n[09:05] 王芳：月底有点赶，4月10号行吗\n[09:06] 张伟：行，那就10号",
       "2026-04-10"},
      // The day the work starts, or an earlier action, is not the day agreed.
      {"[09:00] 张伟：王芳，报价单周五前发我\n[09:05] 王芳：好的，我明天就开始弄", "2026-03-13"},
      {"[09:00] 张伟：王芳，周五前把合同发给客户\n[09:05] 王芳：好的，我下午就打电话约快递", "2026-03-13"},
      {"[09:00] Ann: Bob, can you send the quote by Friday?\n[09:02] Bob: sure, I'll start on it today", "2026-03-13"},
      {"[09:00] 张伟：王芳，手册这周内更新一版\n[09:05] 王芳：这周内有点紧，下周三吧", "2026-03-18"},
      // The asker's words that close the meeting agree nothing.
      {"[09:00] 张伟：王芳，周五前把合同发给客户\n[09:05] 王芳：好的\n[09:06] 张伟：今天辛苦大家", "2026-03-13"},
      // A deadline of the reply's own is agreed even when it is earlier.
      {"[09:00] 张伟：王芳，标书这周内改完\n[09:05] 王芳：好的，周四之前改完", "2026-03-12"},
      {"[09:00] 张伟：王芳，开标前一周把标书发给我\n[09:05] 王芳：好的\n[09:10] 张伟：开标定在3月27号", "2026-03-20"},
      // A limit said after today's first step is the deadline; the reply only says when the step is done.
      {"[09:00] 张伟：王芳，那两家供应商你今天再打个电话，这个务必年底前签回来\n[09:05] 王芳：好的，我下午就打",
       "2026-12-31"},
      // Inside a week the day the reply names is the day agreed.
      {"[09:00] 张伟：王芳，手册这周内更新一版\n[09:05] 王芳：好，周四下午吧", "2026-03-12"},
  };
  for (const Reply& c : cases) {
    SCOPED_TRACE(c.chat);
    const auto a = make_rule_analyzer()->analyze(c.chat, day("2026-03-09"));
    ASSERT_FALSE(a.tasks.empty());
    ASSERT_TRUE(a.tasks[0].due_date.has_value());
    EXPECT_EQ(format_iso_date(*a.tasks[0].due_date), c.due);
    expect_invariants(c.chat, a);
  }
}

}  // namespace
}  // namespace tessaly::analysis::test
