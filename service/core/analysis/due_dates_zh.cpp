// Chinese date phrases: 今天, 周五, 下下周一, 3月15日, 3.15, 15号, 三天内, 月底, 季度末...

#include "analysis/calendar.hpp"
#include "analysis/char_set.hpp"
#include "analysis/date_starts.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/names.hpp"
#include "analysis/numbers.hpp"

namespace tessaly::analysis {
namespace detail {
namespace {

using Match = std::optional<DateMatch>;

Match day_match(std::size_t len, Date d, std::string g = "day") { return DateMatch{len, d, std::move(g)}; }

struct Cursor {
  std::u32string_view text;
  std::size_t p;
  std::size_t end;
  bool eat(std::u32string_view w) {
    // Every parser tries its words at nearly every position: most fail on the first code point.
    if (!w.empty() && p < end && text[p] != w.front() && text[p] != ' ') return false;
    std::size_t q = p;
    // Spoken transcripts pause inside a phrase ("两天 后", "十五 号"): a space between Chinese characters.
    if (q < end && text[q] == ' ' && q > 0 && !w.empty() && is_han(w.front()) && is_han(text[q - 1])) ++q;
    if (q + w.size() > end || !starts_with_at(text, q, w)) return false;
    p = q + w.size();
    return true;
  }
  // Literals, whose lengths are known here rather than counted at every call.
  template <std::size_t N>
  bool eat(const char32_t (&w)[N]) {
    return eat(std::u32string_view(w, N - 1));
  }
  template <class... W>
  bool eat_any(const W&... ws) {
    return (eat(ws) || ...);
  }
  char32_t peek() const { return p < end ? text[p] : 0; }
};

int weekday_number(char32_t c) {
  switch (c) {
    case U'一':
    case '1':
      return 1;
    case U'二':
    case '2':
      return 2;
    case U'三':
    case '3':
      return 3;
    case U'四':
    case '4':
      return 4;
    case U'五':
    case '5':
      return 5;
    case U'六':
    case '6':
      return 6;
    case U'日':
    case U'天':
    case '7':
      return 7;
    default:
      return 0;
  }
}

bool digit_before(std::u32string_view text, std::size_t i) {
  return i > 0 && (is_digit(text[i - 1]) || text[i - 1] == '.' || text[i - 1] == '/' || is_latin(text[i - 1]));
}

// 2026-03-15, 2026/3/15, 2026.3.15, 2026年3月15日
Match full_date(Cursor c, Date base) {
  (void)base;
  const std::size_t start = c.p;
  const NumberAt y = arabic_number_at(c.text, c.p, 4);
  if (!y || y.length != 4) return std::nullopt;
  c.p += 4;
  const char32_t sep = c.peek();
  if (sep != '-' && sep != '/' && sep != '.' && sep != U'年') return std::nullopt;
  ++c.p;
  const NumberAt m = arabic_number_at(c.text, c.p, 2);
  if (!m) return std::nullopt;
  c.p += m.length;
  const char32_t sep2 = c.peek();
  if (sep == U'年' ? sep2 != U'月' : sep2 != sep) return std::nullopt;
  ++c.p;
  const NumberAt d = arabic_number_at(c.text, c.p, 2);
  if (!d) return std::nullopt;
  c.p += d.length;
  if (sep == U'年') c.eat_any(U"日", U"号");
  const Date date{std::chrono::year{y.value}, std::chrono::month{static_cast<unsigned>(m.value)},
                  std::chrono::day{static_cast<unsigned>(d.value)}};
  if (!date.ok()) return std::nullopt;
  return day_match(c.p - start, date);
}

// 3月15日, 三月十五号, 3月底, 3月初, 3月中, 3月
Match month_phrase(Cursor c, Date base) {
  const std::size_t start = c.p;
  // 下月15日, 下个月二十号: that day of next month.
  if (c.eat_any(U"下个月", U"下月")) {
    const NumberAt d = number_at(c.text, c.p);
    if (!d) return std::nullopt;
    c.p += d.length;
    if (!c.eat_any(U"日", U"号")) return std::nullopt;
    const Date first = cal::first_of_next_month(base);
    const Date day{first.year(), first.month(), std::chrono::day{static_cast<unsigned>(d.value)}};
    if (!day.ok()) return std::nullopt;
    return day_match(c.p - start, day);
  }
  // 本月20号, 这个月15号: that day of this month.
  if (c.eat_any(U"本月", U"这个月", U"这月", U"当月")) {
    if (c.peek() == ' ') ++c.p;
    const NumberAt d = number_at(c.text, c.p);
    if (!d) return std::nullopt;
    c.p += d.length;
    if (!c.eat_any(U"日", U"号")) return std::nullopt;
    const Date day{base.year(), base.month(), std::chrono::day{static_cast<unsigned>(d.value)}};
    if (!day.ok()) return std::nullopt;
    return day_match(c.p - start, day);
  }
  const NumberAt m = number_at(c.text, c.p);
  if (!m || m.value < 1 || m.value > 12) return std::nullopt;
  c.p += m.length;
  if (!c.eat(U"月")) return std::nullopt;
  c.eat(U"份");
  // "八月 十二号": a spoken pause before the day.
  if (c.peek() == ' ') {
    Cursor day = c;
    ++day.p;
    if (const NumberAt d = number_at(day.text, day.p)) {
      day.p += d.length;
      if (day.eat_any(U"日", U"号")) ++c.p;
    }
  }
  if (const NumberAt d = number_at(c.text, c.p)) {
    c.p += d.length;
    if (!c.eat_any(U"日", U"号")) return std::nullopt;
    const auto date = cal::month_day(base, m.value, d.value);
    return date ? day_match(c.p - start, *date) : std::nullopt;
  }
  const auto first = cal::month_start(base, m.value);
  if (!first) return std::nullopt;
  if (c.eat_any(U"底", U"末")) return day_match(c.p - start, cal::last_of_month(*first));
  if (c.eat_any(U"初")) return day_match(c.p - start, *first, "month");
  if (c.eat_any(U"中旬", U"中")) return day_match(c.p - start, cal::add_days(*first, 14));
  Match whole = day_match(c.p - start, cal::last_of_month(*first), "month");
  // "整理3月份的资料" said in April names a month gone by, not one a year away.
  whole->vague = first->year() > base.year() && static_cast<int>(static_cast<unsigned>(base.month())) - m.value <= 6;
  return whole;
}

// 3.15, 3/15: only when nothing number-like touches it ("3.5万", "v1.2", "1/2" of a fraction stay numbers).
Match short_date(Cursor c, Date base) {
  const std::size_t start = c.p;
  if (digit_before(c.text, c.p)) return std::nullopt;
  const NumberAt m = arabic_number_at(c.text, c.p, 2);
  if (!m) return std::nullopt;
  c.p += m.length;
  const char32_t sep = c.peek();
  if (sep != '.' && sep != '/') return std::nullopt;
  ++c.p;
  const NumberAt d = arabic_number_at(c.text, c.p, 2);
  if (!d) return std::nullopt;
  c.p += d.length;
  const char32_t next = c.peek();
  static constexpr std::u32string_view kUnits = U"万千百亿元块倍个天周小分秒版%‰.:/-";
  if (kUnits.find(next) != std::u32string_view::npos || is_latin(next)) return std::nullopt;
  // "4.2 release", "v3.1 版本": a single-digit day after a point reads as a version.
  if (sep == '.' && d.length == 1 && (next == ' ' || is_han(next)) && next != U'前' && next != U'号' && next != U'日') {
    return std::nullopt;
  }
  if (sep == '/' && d.length == 1 && m.length == 1 && next != U'前' && next != U'号' && next != U'日') {
    return std::nullopt;  // "1/2" reads as a fraction more often than as 1 February
  }
  c.eat_any(U"号", U"日");
  const auto date = cal::month_day(base, m.value, d.value);
  return date ? day_match(c.p - start, *date) : std::nullopt;
}

// 15号, 十五日 (not after 月, which month_phrase took)
Match day_number(Cursor c, Date base) {
  const std::size_t start = c.p;
  if (digit_before(c.text, c.p) || (c.p > 0 && c.text[c.p - 1] == U'月')) return std::nullopt;
  const NumberAt d = number_at(c.text, c.p);
  if (!d) return std::nullopt;
  c.p += d.length;
  if (!c.eat_any(U"号", U"日")) return std::nullopt;
  // "5号机", "3号楼", "12号床": a number in a series, not a day.
  static constexpr std::u32string_view kSerial =
      U"机楼线床位门柜库桩井房窗台车口厅馆仓塔院区舱炉罐箱店厂站件包单样组班队屏柱梯道";
  if (c.p < c.end && kSerial.find(c.text[c.p]) != std::u32string_view::npos) return std::nullopt;
  const auto date = cal::day_of_month(base, d.value);
  return date ? day_match(c.p - start, *date) : std::nullopt;
}

// 三天内, 3天后, 5个工作日内, 两周内, 2个月内, 半个月内, 一个星期内
Match relative_span(Cursor c, Date base) {
  const std::size_t start = c.p;
  int n = 0;
  if (c.eat(U"半个月")) {
    return c.eat_any(U"内", U"后", U"以内", U"之内") ? day_match(c.p - start, cal::add_days(base, 15)) : std::nullopt;
  }
  const NumberAt num = number_at(c.text, c.p);
  if (!num || num.value <= 0 || num.value > 365) return std::nullopt;
  n = num.value;
  c.p += num.length;
  Date d = base;
  int unit = kWorkdays;
  if (c.eat_any(U"个工作日", U"工作日")) {
    for (int left = n; left > 0;) {
      d = cal::add_days(d, 1);
      if (cal::iso_weekday(d) <= 5) --left;
    }
  } else if (c.eat_any(U"天", U"日")) {
    d = cal::add_days(base, n);
    unit = kDays;
  } else if (c.eat_any(U"个星期", U"个礼拜", U"周", U"星期")) {
    d = cal::add_days(base, 7 * n);
    unit = kWeeks;
  } else if (c.eat_any(U"个月")) {
    d = cal::add_months(base, n);
    unit = kMonths;
  } else {
    return std::nullopt;
  }
  if (!c.eat_any(U"以内", U"之内", U"内", U"后", U"之后", U"以后")) return std::nullopt;
  Match m = day_match(c.p - start, d);
  m->count = n;
  m->unit = unit;
  return m;
}

// 周五, 本周三, 这周五, 下周一, 下下周二, 星期五, 礼拜天, 周末, 本周, 下周, 本周内
Match week_phrase(Cursor c, Date base) {
  const std::size_t start = c.p;
  int weeks = -1;  // -1: bare ("周五": the coming one)
  if (c.eat_any(U"下下个", U"下下"))
    weeks = 2;
  else if (c.eat_any(U"下个", U"下"))
    weeks = 1;
  else if (c.eat_any(U"本", U"这个", U"这"))
    weeks = 0;
  if (!c.eat_any(U"周", U"星期", U"礼拜")) return std::nullopt;
  if (const int wd = weekday_number(c.peek())) {
    ++c.p;
    if (weeks <= 0) return day_match(c.p - start, cal::coming_weekday(base, wd));
    return day_match(c.p - start, cal::weekday_of_week(base, weeks, wd));
  }
  if (c.eat(U"末")) {
    if (weeks <= 0) return day_match(c.p - start, cal::coming_weekday(base, 6));
    return day_match(c.p - start, cal::weekday_of_week(base, weeks, 6));
  }
  if (weeks < 0 && !(c.peek() == U'内')) return std::nullopt;  // "周" alone is not a date
  Match m = day_match(c.p - start, cal::weekday_of_week(base, weeks < 0 ? 0 : weeks, 7), "week");
  // "下周" alone names no day; "下周内" / "下周前" still bound it by the week's end.
  const char32_t next = c.peek();
  if (weeks >= 1 && next != U'内' && next != U'前' && !starts_with_at(c.text, c.p, U"之前")) m->vague = true;
  return m;
}

// Q2末, Q2 end, 二季度末, 第三季度末: the last day of that calendar quarter, this year or next once past.
Match quarter_phrase(Cursor c, Date base) {
  const std::size_t start = c.p;
  int q = 0;
  if (c.peek() == 'Q' || c.peek() == 'q') {
    ++c.p;
    if (c.peek() >= '1' && c.peek() <= '4') q = static_cast<int>(c.peek() - '0');
    if (!q) return std::nullopt;
    ++c.p;
  } else {
    c.eat(U"第");
    static constexpr std::u32string_view kNums = U"一二三四";
    const std::size_t k = kNums.find(c.peek());
    if (k == std::u32string_view::npos) return std::nullopt;
    q = static_cast<int>(k) + 1;
    ++c.p;
    c.eat(U"个");
    if (!c.eat(U"季度")) return std::nullopt;
  }
  c.eat(U"季度");
  if (c.peek() == ' ') ++c.p;
  if (!c.eat_any(U"末", U"底", U"结束", U"end")) return std::nullopt;
  const auto first = cal::month_day(Date{base.year(), std::chrono::January, std::chrono::day{1}}, 3 * q, 1);
  if (!first) return std::nullopt;
  Date last = cal::last_of_month(*first);
  if (std::chrono::sys_days{last} < std::chrono::sys_days{base}) {
    last = cal::last_of_month(Date{base.year() + std::chrono::years{1}, first->month(), std::chrono::day{1}});
  }
  return day_match(c.p - start, last);
}

const Lexicon& fixed_phrases() {
  // Tag: what the phrase means, decoded by fixed_phrase below.
  // clang-format off
  static const Lexicon lex{
      {U"今天", 0}, {U"今日", 0}, {U"今晚", 0}, {U"今早", 0}, {U"当天", 0}, {U"今天下班", 0}, {U"明天", 1}, {U"明日", 1}, {U"明早", 1},
      {U"明晚", 1}, {U"明儿", 1}, {U"后天", 2}, {U"大后天", 3}, {U"月底", 10}, {U"月末", 10}, {U"本月底", 10}, {U"这个月底", 10},
      {U"本月末", 10}, {U"这月底", 10}, {U"下个月底", 11}, {U"下月底", 11}, {U"下月末", 11}, {U"下个月末", 11}, {U"月初", 12}, {U"本月初", 12},
      {U"下个月初", 13}, {U"下月初", 13}, {U"本月", 14}, {U"这个月", 14}, {U"本月内", 14}, {U"这个月内", 14}, {U"当月", 14}, {U"下个月", 15},
      {U"下月", 15}, {U"月中", 16}, {U"本月中", 16}, {U"季度末", 20}, {U"本季度末", 20}, {U"这季度末", 20}, {U"季度底", 20},
      {U"这个季度末", 20}, {U"本季度", 21}, {U"这个季度", 21}, {U"本季度内", 21}, {U"下季度", 22}, {U"下个季度", 22}, {U"年底", 30},
      {U"年末", 30}, {U"今年底", 30}, {U"今年年底", 30}, {U"本年底", 30}, {U"年内", 30}, {U"两周内", 40}, {U"一周内", 41}, {U"上午", 0},
      {U"下午", 0}, {U"中午", 0}, {U"晚上", 0}, {U"早上", 0}, {U"下班前", 0}, {U"今天下午", 0}, {U"今天上午", 0},
      {U"今天中午", 0}, {U"今天晚上", 0}, {U"明天上午", 1}, {U"明天下午", 1}, {U"明天晚上", 1}, {U"明天中午", 1},
      {U"国庆", 50}, {U"元旦", 51}, {U"五一", 52}, {U"劳动节", 52}, {U"本周末", 60},
  };
  // clang-format on
  return lex;
}

Match fixed_phrase(Cursor c, Date base) {
  const LexHit hit = fixed_phrases().match_at(c.text, c.p);
  if (!hit || c.p + hit.length > c.end) return std::nullopt;
  const std::size_t n = hit.length;
  switch (hit.tag) {
    case 0:
    case 1:
    case 2:
    case 3:
      return day_match(n, cal::add_days(base, hit.tag));
    case 10:
      return day_match(n, cal::last_of_month(base));
    case 11:
      return day_match(n, cal::last_of_month(cal::first_of_next_month(base)));
    case 12:
      return day_match(n, cal::month_shift_first(base, 0), "month");
    case 13:
      return day_match(n, cal::first_of_next_month(base), "month");
    case 14:
      return day_match(n, cal::last_of_month(base), "month");
    case 15: {
      Match m = day_match(n, cal::last_of_month(cal::first_of_next_month(base)), "month");
      const char32_t next = c.p + n < c.end ? c.text[c.p + n] : 0;
      m->vague = next != U'内' && next != U'前';  // "下个月" alone: no day
      return m;
    }
    case 50:
    case 51:
    case 52: {
      // Holidays: 国庆 1–7 Oct, 元旦 1 Jan, 五一 1–5 May. "国庆后第一个工作日": the first weekday after.
      // "严国庆", "张五一": part of a person's name, not the holiday.
      if (c.p > 0 && is_han(c.text[c.p - 1]) && plausible_han_name(c.text.substr(c.p - 1, n + 1))) return std::nullopt;
      const int month = hit.tag == 50 ? 10 : hit.tag == 51 ? 1 : 5;
      const int last_day = hit.tag == 50 ? 7 : hit.tag == 51 ? 1 : 5;
      const auto first = cal::month_start(base, month);
      if (!first) return std::nullopt;
      std::size_t len = n;
      if (c.text.substr(c.p + len, 1) == U"节") ++len;
      // "元旦晚会", "国庆专题": the holiday names a thing, not a day.
      if (c.p + len < c.end && is_han(c.text[c.p + len]) &&
          std::u32string_view(U"前后之以当那期假放长劳黄的").find(c.text[c.p + len]) == std::u32string_view::npos) {
        return std::nullopt;
      }
      for (std::u32string_view w : {U"后第一个工作日", U"后的第一个工作日", U"之后第一个工作日", U"后首个工作日"}) {
        if (c.p + len + w.size() <= c.end && starts_with_at(c.text, c.p + len, w)) {
          Date d = cal::add_days(*first, last_day);
          while (cal::iso_weekday(d) > 5) d = cal::add_days(d, 1);
          return day_match(len + w.size(), d);
        }
      }
      if (starts_with_at(c.text, c.p + len, U"后") || starts_with_at(c.text, c.p + len, U"之后")) {
        Match m = day_match(len, *first);
        m->vague = true;  // "国庆后": after the holiday, no day
        return m;
      }
      return day_match(len, *first);
    }
    case 16:
      return day_match(n, cal::add_days(cal::month_shift_first(base, 0), 14));
    case 20:
      return day_match(n, cal::quarter_end(base, 0));
    case 21:
      return day_match(n, cal::quarter_end(base, 0), "month");
    case 22:
      return day_match(n, cal::quarter_end(base, 1), "month");
    case 30:
      return day_match(n, Date{base.year(), std::chrono::December, std::chrono::day{31}}, "month");
    case 60:
      return day_match(n, cal::coming_weekday(base, 6));
    case 40:
      return day_match(n, cal::add_days(base, 14));
    case 41:
      return day_match(n, cal::add_days(base, 7));
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<DateMatch> chinese_date_at(std::u32string_view text, std::size_t i, std::size_t end, Date base) {
  if (i >= end || !may_start_date(text[i])) return std::nullopt;
  // "看一下周报", "更新一下 月底前": the 下 of 一下 starts no "下周" / "下月".
  if (text[i] == U'下') {
    std::size_t b = i;
    while (b > 0 && text[b - 1] == ' ') --b;
    // "对了 下周四": a pause after 了 ends what came before.
    if (b > 0 && (text[b - 1] == U'一' || (text[b - 1] == U'了' && b == i))) return std::nullopt;
  }
  // Each reader needs a first code point of its own; most positions here start a word such as 上午, 一起 or
  // 大家 that only one or two of them can read, so the others are not asked. Numbers are what number_at reads.
  struct Reader {
    Match (*parse)(Cursor, Date);
    CharSet starts;  // empty: any
  };
  static const Reader readers[] = {
      {full_date, CharSet{U"0123456789"}},
      {relative_span, CharSet{U"0123456789一二两三四五六七八九十半"}},
      {quarter_phrase, CharSet{U"Qq第一二三四"}},
      {month_phrase, CharSet{U"0123456789一二两三四五六七八九十下本这当"}},
      {short_date, CharSet{U"0123456789"}},
      {day_number, CharSet{U"0123456789一二两三四五六七八九十"}},
      {fixed_phrase, CharSet{U""}},
      {week_phrase, CharSet{U"下本这周星礼"}},
  };
  const Cursor c{text, i, end};
  for (const Reader& reader : readers) {
    if (!reader.starts.empty() && !reader.starts.contains(text[i])) continue;
    if (Match m = reader.parse(c, base); m && i + m->length <= end) return m;
  }
  return std::nullopt;
}

}  // namespace detail

}  // namespace tessaly::analysis
