#pragma once
// Calendar arithmetic for due dates. Weeks start on Monday.
#include <chrono>
#include <optional>

#include "common/date.hpp"

namespace tessaly::analysis::cal {

using std::chrono::days;
using std::chrono::sys_days;

inline Date add_days(Date d, int n) { return Date{sys_days{d} + days{n}}; }
// 1 = Monday ... 7 = Sunday.
inline int iso_weekday(Date d) { return static_cast<int>(std::chrono::weekday{sys_days{d}}.iso_encoding()); }
inline Date week_start(Date d) { return add_days(d, 1 - iso_weekday(d)); }
// Day wd (1-7) of the week that starts `weeks` weeks after base's week.
inline Date weekday_of_week(Date base, int weeks, int wd) { return add_days(week_start(base), weeks * 7 + wd - 1); }
// The first day wd on or after base.
inline Date coming_weekday(Date base, int wd) { return add_days(base, (wd - iso_weekday(base) + 7) % 7); }

inline Date last_of_month(std::chrono::year y, std::chrono::month m) {
  return Date{std::chrono::year_month_day_last{y, std::chrono::month_day_last{m}}};
}
inline Date last_of_month(Date d) { return last_of_month(d.year(), d.month()); }
inline Date first_of_next_month(Date d) {
  const auto ym = std::chrono::year_month{d.year(), d.month()} + std::chrono::months{1};
  return Date{ym.year(), ym.month(), std::chrono::day{1}};
}
inline Date month_shift_first(Date d, int n) {
  const auto ym = std::chrono::year_month{d.year(), d.month()} + std::chrono::months{n};
  return Date{ym.year(), ym.month(), std::chrono::day{1}};
}
// Same day n months later, clamped to the month's end (Jan 31 + 1 month = Feb 28/29).
inline Date add_months(Date d, int n) {
  const Date first = month_shift_first(d, n);
  const Date last = last_of_month(first);
  return d.day() > last.day() ? last : Date{first.year(), first.month(), d.day()};
}
inline Date quarter_end(Date d, int quarters_later) {
  const unsigned m = static_cast<unsigned>(d.month());
  const Date first_of_quarter{d.year(), std::chrono::month{(m - 1) / 3 * 3 + 1}, std::chrono::day{1}};
  return last_of_month(month_shift_first(first_of_quarter, 3 * quarters_later + 2));
}

// A month and day named without a year: this year, or next year once it has passed ("1月5日" said in
// December means January next year). Invalid days give nullopt.
inline std::optional<Date> month_day(Date base, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  Date d{base.year(), std::chrono::month{static_cast<unsigned>(month)}, std::chrono::day{static_cast<unsigned>(day)}};
  if (!d.ok()) {
    // 2月29日 in a common year may be meant for the next leap year; anything else is not a day.
    d = Date{base.year() + std::chrono::years{1}, d.month(), d.day()};
    return d.ok() && month == 2 ? std::optional<Date>{d} : std::nullopt;
  }
  if (sys_days{d} < sys_days{base}) d = Date{d.year() + std::chrono::years{1}, d.month(), d.day()};
  return d.ok() ? std::optional<Date>{d} : std::nullopt;
}

// The first of a month named without a year ("3月底", "end of April"): this year unless the whole month has
// passed.
inline std::optional<Date> month_start(Date base, int month) {
  if (month < 1 || month > 12) return std::nullopt;
  Date d{base.year(), std::chrono::month{static_cast<unsigned>(month)}, std::chrono::day{1}};
  if (sys_days{last_of_month(d)} < sys_days{base}) d = Date{d.year() + std::chrono::years{1}, d.month(), d.day()};
  return d;
}

// A day of the month without a month: this month, or next month once it has passed; clamped to the month's end.
inline std::optional<Date> day_of_month(Date base, int day) {
  if (day < 1 || day > 31) return std::nullopt;
  Date first{base.year(), base.month(), std::chrono::day{1}};
  if (static_cast<unsigned>(base.day()) > static_cast<unsigned>(day)) first = first_of_next_month(base);
  const Date last = last_of_month(first);
  return static_cast<unsigned>(day) > static_cast<unsigned>(last.day())
             ? last
             : Date{first.year(), first.month(), std::chrono::day{static_cast<unsigned>(day)}};
}

}  // namespace tessaly::analysis::cal
