#pragma once
// Due dates in minutes, resolved against the meeting's date. Rules (weeks start on Monday):
//  今天/今晚/EOD → base; 明天/tomorrow → +1; 后天 → +2; 大后天 → +3.
//  周X, 本周X, 这周X, 周X前, by/this Friday → the first such day on or after base (so "周五前" said on a
//    Saturday means the next Friday); 下周X / next Tuesday → that day of next week; 下下周X → the week after.
//  周末 → the coming Saturday; 本周(内)/this week → this week's Sunday ("week"); 下周 / next week → next
//    week's Sunday ("week"); end of week / EOW → this week's Friday.
//  X号/X日 → this month, or next month once passed (clamped to the month's end); X月X日, 3.15, 3/15,
//    March 15 → this year, or next year when more than 60 days past; 2026-03-15 as written.
//  月底/月末/end of month → the month's last day; 下个月底 → next month's; X月底 → that month's.
//  月初 → the month's 1st ("month"); 下个月初 → next month's 1st ("month"); 本月(内) → last day ("month");
//    下个月/next month → next month's last day ("month"); X月 alone → its last day ("month"); 月中 → the 15th.
//  季度末/end of quarter → the quarter's last day; 下季度 → next quarter's last day ("month");
//    年底/年末/end of year → Dec 31 ("month").
//  N天内/N天后/N日内/within N days → base + N; N个工作日内 → N working days; N周内/两周内 → base + 7N;
//    N个月内 → base + N months; 半个月内 → base + 15. N may be written in Chinese numerals (三天内).
//  Counted from a day or an event the meeting dates (events.hpp): 运动会前两天, 开庭前一周, 国庆节前两天,
//    验收后三个工作日内, 运动会当天, "two days before the audit", "the day before launch", "before then";
//    an event the meeting never dates gives no day ("收到后三个工作日内").
//  A time of day as a limit with no day ("两点前", "before 2pm", "by noon") → base.
//  A day written beside a weekday wins ("Friday 16 Oct", "Monday the 5th"); "Tuesday next week"; days
//    spelled out ("the twenty second"); "end of Q1"; "10月1日至7日" ends on the 7th.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/events.hpp"
#include "common/date.hpp"

namespace tessaly::analysis {

struct DuePhrase {
  Span span;  // the phrase, with a leading 在/截止/by and a trailing 前/之前/内
  Date date;
  std::string granularity = "day";  // "day", "week", "month"
  bool deadline = false;            // said as a limit (前, 之前, by, before)
  bool start = false;               // when work begins ("明天开始整理"), not when it is due
  bool vague = false;               // "下周", "next week": a time without a day
  bool usable = true;               // false when the day falls outside the years 0001-9999 the wire can carry
  bool event_day = false;           // the day the meeting gives an event ("开标定在3月27号")
  bool attributive = false;         // "今天的记录", "上周五的数据": a day that qualifies a noun
  bool on_event = false;            // "开幕当天": the event's own day, said of what happens then
  bool first_step = false;  // "明天先跟家长沟通": a first step on that day, the only day the task may have
  bool handover = false;    // "明天给数据组", "transfer tomorrow": the day the work is handed on
};

// Every due-date phrase inside s, in text order. lower is the lower-cased text (same positions). With the
// meeting's events, "开庭前一周" and "the day before launch" count from the day the meeting gives the event;
// an event it does not date gives no day.
std::vector<DuePhrase> find_due_dates(std::u32string_view text, std::u32string_view lower, Span s, Date base,
                                      const EventCalendar* events = nullptr);

// The phrase a task is due by: the first one said as a limit, else the first one; a start is no deadline.
std::optional<DuePhrase> pick_due_date(const std::vector<DuePhrase>& phrases);

// "the board meets before Monday, so can you get me a draft by Friday": the limit the request after "so" sets
// beats the one that gave the reason for it.
DuePhrase limit_of_consequence(std::u32string_view lower, const std::vector<DuePhrase>& phrases,
                               const DuePhrase& chosen);

// "| 完成报价 | 蒋琳 | 3月27日 | 务必本周签完 |": in a table row the day that fills a cell of its own is the
// row's due date, whatever the notes beside it say.
std::optional<DuePhrase> own_cell_date(std::u32string_view text, const std::vector<DuePhrase>& phrases);

// "本周内签完 … 5月29日", "这周内可以，周五给你": a day inside the week chosen as the limit is the day meant.
DuePhrase day_within_week(const std::vector<DuePhrase>& phrases, const DuePhrase& chosen);

namespace detail {
struct DateMatch {
  std::size_t length = 0;
  Date date;
  std::string granularity = "day";
  bool vague = false;  // "下周", "next week": a time, but no day to be due on
  int count = 0;  // "三天内", "5个工作日内": counted from the base date, so it can be counted from an event
  int unit = 0;   // 0: not a count; kDays, kWorkdays, kWeeks, kMonths
  bool possessive = false;  // "tomorrow's", "Friday's"
};
enum CountUnit { kDays = 1, kWorkdays = 2, kWeeks = 3, kMonths = 4 };

// A day counted from another ("前两天", "后三个工作日内", "当天", "前一周"): count days in unit, negative before.
struct Offset {
  std::size_t length = 0;
  int count = 0;
  int unit = kDays;
  bool first_workday = false;  // "后第一个工作日"
  bool vague = false;          // "后" alone: some time after, no day
  bool same_day = false;       // "当天", "那天"
};
// An offset at text[p] (after spaces and 的). bare: whether "前" / "后" alone count.
std::optional<Offset> chinese_offset_at(std::u32string_view text, std::size_t p, std::size_t end, bool bare);
// "提前两天", "提前一周": that long before the day said just before it ("九月五号截止，提前两天给我").
std::optional<Offset> ahead_offset_at(std::u32string_view text, std::size_t p, std::size_t end);
// "two days before", "the day before", "a week before": the words that end at pos (the start of "before").
std::optional<Offset> english_offset_before(std::u32string_view lower, std::size_t from, std::size_t pos);
Date apply_offset(Date anchor, const Offset& o);
// Whether the day at phrase is when the work is handed on: "明天给数据组", "and transfer tomorrow".
bool hands_over(std::u32string_view lower, Span phrase, Span s);
std::optional<DateMatch> chinese_date_at(std::u32string_view text, std::size_t i, std::size_t end, Date base);
std::optional<DateMatch> english_date_at(std::u32string_view lower, std::size_t i, std::size_t end, Date base);
// A time of day said as a limit with no day before it ("两点前", "一点半之前", "before 2pm", "by noon").
struct ClockLimit {
  std::size_t length = 0;
};
std::optional<ClockLimit> clock_limit_at(std::u32string_view text, std::u32string_view lower, std::size_t i,
                                         std::size_t end);
// The time of day that follows a day at lower[p] (" by 5pm", " at 4:30", ", before noon"): its length, or 0.
std::size_t english_time_after(std::u32string_view lower, std::size_t p, std::size_t end);
}  // namespace detail

}  // namespace tessaly::analysis
