#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analysis/calendar.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/numbers.hpp"

namespace tessaly::analysis::detail {
namespace {

const Lexicon& weekdays() {
  // clang-format off
  static const Lexicon lex{
      {U"monday", 1}, {U"mon", 1}, {U"tuesday", 2}, {U"tue", 2}, {U"tues", 2}, {U"wednesday", 3}, {U"wed", 3},
      {U"thursday", 4}, {U"thu", 4}, {U"thur", 4}, {U"thurs", 4}, {U"friday", 5}, {U"fri", 5}, {U"saturday", 6},
      {U"sunday", 7},
  };
  // clang-format on
  return lex;
}

const Lexicon& months() {
  // clang-format off
  static const Lexicon lex{
      {U"january", 1}, {U"jan", 1}, {U"february", 2}, {U"feb", 2}, {U"march", 3}, {U"mar", 3}, {U"april", 4},
      {U"apr", 4}, {U"may", 5}, {U"june", 6}, {U"jun", 6}, {U"july", 7}, {U"jul", 7}, {U"august", 8}, {U"aug", 8},
      {U"september", 9}, {U"sep", 9}, {U"sept", 9}, {U"october", 10}, {U"oct", 10}, {U"november", 11}, {U"nov", 11},
      {U"december", 12}, {U"dec", 12},
  };
  // clang-format on
  return lex;
}

// Tags: 0-2 days from base; 10 end of this week (Friday); 11 this week; 12 next week; 13 end of next week;
// 20 end of month; 21 next month; 22 end of next month; 30 end of quarter; 40 end of year.
const Lexicon& phrases() {
  // clang-format off
  static const Lexicon lex{
      {U"today", 0}, {U"tonight", 0}, {U"eod", 0}, {U"end of day", 0}, {U"end of the day", 0}, {U"cob", 0},
      {U"close of business", 0}, {U"end of today", 0}, {U"tomorrow", 1}, {U"day after tomorrow", 2},
      {U"the day after tomorrow", 2}, {U"end of week", 10}, {U"end of the week", 10}, {U"eow", 10},
      {U"this week", 11}, {U"next week", 12}, {U"end of next week", 13}, {U"end of month", 20},
      {U"end of the month", 20}, {U"eom", 20}, {U"next month", 21}, {U"end of next month", 22},
      {U"end of quarter", 30}, {U"end of the quarter", 30}, {U"eoq", 30}, {U"end of year", 40},
      {U"end of the year", 40}, {U"eoy", 40}, {U"year end", 40}, {U"year-end", 40}, {U"end of this month", 20},
      {U"end of this week", 10}, {U"month end", 20}, {U"month-end", 20}, {U"the end of the month", 20},
      {U"the end of this month", 20}, {U"the end of the week", 10}, {U"the end of next month", 22},
      {U"end of this quarter", 30}, {U"the end of the quarter", 30}, {U"this afternoon", 0}, {U"this morning", 0},
      {U"this evening", 0}, {U"end of business", 0}, {U"the end of the day", 0}, {U"the end of today", 0},
      {U"the end of the year", 40}, {U"the end of next week", 13}, {U"end of day tomorrow", 1},
      {U"end of tomorrow", 1}, {U"eod tomorrow", 1}, {U"cob tomorrow", 1}, {U"close of business tomorrow", 1},
      {U"the end of day tomorrow", 1}, {U"first thing tomorrow", 1}, {U"tomorrow morning", 1},
      {U"tomorrow afternoon", 1}, {U"tomorrow evening", 1}, {U"tomorrow night", 1},
  };
  // clang-format on
  return lex;
}

const Lexicon& number_words() {
  // clang-format off
  static const Lexicon lex{
      {U"a", 1}, {U"an", 1}, {U"one", 1}, {U"two", 2}, {U"three", 3}, {U"four", 4}, {U"five", 5}, {U"six", 6},
      {U"seven", 7}, {U"eight", 8}, {U"nine", 9}, {U"ten", 10}, {U"couple of", 2}, {U"a couple of", 2},
  };
  // clang-format on
  return lex;
}

struct Reader {
  std::u32string_view s;
  std::size_t p;
  std::size_t end;
  bool word(std::u32string_view w) {
    if (p + w.size() > end || !starts_with_at(s, p, w)) return false;
    if (p + w.size() < s.size() && is_word_char(s[p + w.size()])) return false;
    p += w.size();
    return true;
  }
  // A literal, whose length is known here rather than counted at every call.
  template <std::size_t N>
  bool word(const char32_t (&w)[N]) {
    return word(std::u32string_view(w, N - 1));
  }
  void spaces() {
    while (p < end && s[p] == ' ') ++p;
  }
  LexHit lex(const Lexicon& l) {
    const LexHit h = l.match_at(s, p);
    if (h && p + h.length <= end) {
      p += h.length;
      return h;
    }
    return {};
  }
  // "15", "15th", "1st"
  int day_number() {
    const NumberAt n = arabic_number_at(s, p, 2);
    if (!n || n.value < 1 || n.value > 31) return 0;
    std::size_t q = p + n.length;
    for (std::u32string_view suffix : {U"st", U"nd", U"rd", U"th"}) {
      if (starts_with_at(s, q, suffix)) {
        q += 2;
        break;
      }
    }
    if (q < s.size() && is_word_char(s[q])) return 0;
    p = q;
    return n.value;
  }
  // "fifteenth", "twenty second", "thirty-first": transcripts spell days out.
  int ordinal_word() {
    // clang-format off
    static const Lexicon units{
        {U"first", 1}, {U"second", 2}, {U"third", 3}, {U"fourth", 4}, {U"fifth", 5}, {U"sixth", 6}, {U"seventh", 7},
        {U"eighth", 8}, {U"ninth", 9},
    };
    static const Lexicon whole{
        {U"tenth", 10}, {U"eleventh", 11}, {U"twelfth", 12}, {U"thirteenth", 13}, {U"fourteenth", 14},
        {U"fifteenth", 15}, {U"sixteenth", 16}, {U"seventeenth", 17}, {U"eighteenth", 18}, {U"nineteenth", 19},
        {U"twentieth", 20}, {U"thirtieth", 30},
    };
    // clang-format on
    static const Lexicon tens{{U"twenty", 20}, {U"thirty", 30}};
    if (const LexHit w = whole.match_at(s, p); w && p + w.length <= end) {
      p += w.length;
      return w.tag;
    }
    if (const LexHit t = tens.match_at(s, p); t && p + t.length < end) {
      std::size_t q = p + t.length;
      if (s[q] == ' ' || s[q] == '-') ++q;
      const LexHit u = units.match_at(s, q);
      if (!u || q + u.length > end || t.tag + u.tag > 31) return 0;
      p = q + u.length;
      return t.tag + u.tag;
    }
    if (const LexHit u = units.match_at(s, p); u && p + u.length <= end) {
      p += u.length;
      return u.tag;
    }
    return 0;
  }
  // " of June" after a day: its month.
  int of_month() {
    Reader r = *this;
    r.spaces();
    if (!r.word(U"of")) return 0;
    r.spaces();
    const LexHit m = r.lex(months());
    if (!m) return 0;
    p = r.p;
    return m.tag;
  }
};

std::optional<DateMatch> weekday(Reader r, Date base);

std::optional<DateMatch> fixed(Reader r, Date base) {
  const std::size_t start = r.p;
  const LexHit h = r.lex(phrases());
  if (!h) return std::nullopt;
  const std::size_t n = r.p - start;
  // "end of day Thursday", "EOD Friday", "close of business on Monday": the end of that day.
  static const Lexicon day_ends{{U"eod", 1},
                                {U"cob", 1},
                                {U"end of day", 1},
                                {U"end of the day", 1},
                                {U"the end of the day", 1},
                                {U"close of business", 1},
                                {U"end of business", 1}};
  if (const LexHit e = day_ends.match_at(r.s, start); h.tag == 0 && e && e.length == n) {
    Reader rest = r;
    if (rest.p < rest.end && rest.s[rest.p] == ' ') {
      rest.spaces();
      if (rest.word(U"on")) rest.spaces();
      if (rest.p > r.p) {
        if (const auto day = weekday(rest, base)) return DateMatch{rest.p - start + day->length, day->date, "day"};
      }
    }
  }
  switch (h.tag) {
    case 0:
    case 1:
    case 2:
      return DateMatch{n, cal::add_days(base, h.tag), "day"};
    case 10:
      return DateMatch{n, cal::coming_weekday(base, 5), "day"};
    case 11:
      return DateMatch{n, cal::weekday_of_week(base, 0, 7), "week"};
    case 12:
      return DateMatch{n, cal::weekday_of_week(base, 1, 7), "week", true};  // "next week": no day
    case 13:
      return DateMatch{n, cal::weekday_of_week(base, 1, 5), "day"};
    case 20:
      return DateMatch{n, cal::last_of_month(base), "day"};
    case 21:
      return DateMatch{n, cal::last_of_month(cal::first_of_next_month(base)), "month", true};
    case 22:
      return DateMatch{n, cal::last_of_month(cal::first_of_next_month(base)), "day"};
    case 30:
      return DateMatch{n, cal::quarter_end(base, 0), "day"};
    case 40:
      return DateMatch{n, Date{base.year(), std::chrono::December, std::chrono::day{31}}, "month"};
    default:
      return std::nullopt;
  }
}

std::optional<DateMatch> month_name(Reader r, Date base);

// "Friday", "this Friday", "next Tuesday", "coming Monday", "Friday 16 Oct", "Monday the 5th", "Tuesday next week"
std::optional<DateMatch> weekday(Reader r, Date base) {
  const std::size_t start = r.p;
  int weeks = -1;
  if (r.word(U"next"))
    weeks = 1;
  else if (r.word(U"this") || r.word(U"coming") || r.word(U"the coming"))
    weeks = 0;
  r.spaces();
  const LexHit h = r.lex(weekdays());
  if (!h) return std::nullopt;
  const Date d = weeks == 1 ? cal::weekday_of_week(base, 1, h.tag) : cal::coming_weekday(base, h.tag);
  // The date written beside the weekday is the one meant.
  Reader rest = r;
  if (rest.p < rest.end && rest.s[rest.p] == ',') ++rest.p;
  rest.spaces();
  if (rest.p > r.p || (rest.p < rest.end && rest.s[rest.p] == ' ')) {
    if (const auto dated = month_name(rest, base)) return DateMatch{rest.p + dated->length - start, dated->date, "day"};
    // "Saturday 12th": the ordinal is the day of the month.
    Reader ord = rest;
    const std::size_t at = ord.p;
    if (const int day = ord.day_number(); day && ord.p - at >= 3 && is_latin(ord.s[ord.p - 1])) {
      if (const auto d2 = cal::day_of_month(base, day)) return DateMatch{ord.p - start, *d2, "day"};
    }
  }
  if (weeks < 0) {
    Reader nw = r;
    nw.spaces();
    if (nw.word(U"next")) {
      nw.spaces();
      if (nw.word(U"week")) return DateMatch{nw.p - start, cal::weekday_of_week(base, 1, h.tag), "day"};
    }
  }
  return DateMatch{r.p - start, d, "day"};
}

// "March 15", "Mar 15th", "15 March", "end of April", "the 28th"
std::optional<DateMatch> month_name(Reader r, Date base) {
  const std::size_t start = r.p;
  const auto end_of = [&]() -> std::optional<DateMatch> {
    r.spaces();
    if (!r.word(U"of")) return std::nullopt;
    r.spaces();
    r.word(U"the");
    r.spaces();
    // "end of Q1", "the end of q3": that calendar quarter's last day.
    if (r.p + 1 < r.end && r.s[r.p] == 'q' && r.s[r.p + 1] >= '1' && r.s[r.p + 1] <= '4' &&
        (r.p + 2 >= r.s.size() || !is_word_char(r.s[r.p + 2]))) {
      const int q = static_cast<int>(r.s[r.p + 1] - '0');
      r.p += 2;
      const auto first = cal::month_start(base, 3 * q);
      if (!first) return std::nullopt;
      return DateMatch{r.p - start, cal::last_of_month(*first), "day"};
    }
    const LexHit m = r.lex(months());
    if (!m) return std::nullopt;
    const auto first = cal::month_start(base, m.tag);
    if (!first) return std::nullopt;
    return DateMatch{r.p - start, cal::last_of_month(*first), "day"};
  };
  if (r.word(U"the")) {
    r.spaces();
    if (r.word(U"end")) return end_of();
    const std::size_t at = r.p;
    int d = r.day_number();
    // Only an ordinal ("28th") names a day of the month; "the 3" is a count.
    if (d && (r.p - at < 3 || !is_latin(r.s[r.p - 1]))) return std::nullopt;
    bool spelled = false;
    if (!d) {
      d = r.ordinal_word();
      spelled = true;
    }
    if (!d) return std::nullopt;
    if (const int month = r.of_month()) {
      const auto date = cal::month_day(base, month, d);
      return date ? std::optional<DateMatch>{DateMatch{r.p - start, *date, "day"}} : std::nullopt;
    }
    // "the second round" is no day: a small ordinal in words needs "on the", "by the", a weekday before it.
    if (spelled && d < 10) {
      static const Lexicon lead{{U"on", 1},       {U"by", 1},     {U"before", 1},   {U"until", 1},
                                {U"till", 1},     {U"monday", 1}, {U"tuesday", 1},  {U"wednesday", 1},
                                {U"thursday", 1}, {U"friday", 1}, {U"saturday", 1}, {U"sunday", 1}};
      std::size_t e = start;
      while (e > 0 && r.s[e - 1] == ' ') --e;
      std::size_t w = e;
      while (w > 0 && is_latin(r.s[w - 1])) --w;
      const LexHit h = lead.match_at(r.s, w);
      if (w == e || !h || h.length != e - w) return std::nullopt;
    }
    const auto date = cal::day_of_month(base, d);
    return date ? std::optional<DateMatch>{DateMatch{r.p - start, *date, "day"}} : std::nullopt;
  }
  if (r.word(U"end")) return end_of();
  if (const LexHit m = r.lex(months())) {
    r.spaces();
    const bool the = r.word(U"the");  // "June the twenty sixth"
    r.spaces();
    int d = r.day_number();
    // "you may first check": a modal, not May.
    if (!d && (m.tag != 5 || the)) d = r.ordinal_word();
    if (!d) return std::nullopt;
    const auto date = cal::month_day(base, m.tag, d);
    return date ? std::optional<DateMatch>{DateMatch{r.p - start, *date, "day"}} : std::nullopt;
  }
  const int d = r.day_number();
  if (!d) return std::nullopt;
  r.spaces();
  r.word(U"of");
  r.spaces();
  const LexHit m = r.lex(months());
  if (!m) return std::nullopt;
  const auto date = cal::month_day(base, m.tag, d);
  return date ? std::optional<DateMatch>{DateMatch{r.p - start, *date, "day"}} : std::nullopt;
}

// "in 3 days", "within two weeks", "in a month"
std::optional<DateMatch> relative(Reader r, Date base) {
  const std::size_t start = r.p;
  if (!r.word(U"in") && !r.word(U"within")) return std::nullopt;
  r.spaces();
  r.word(U"the next");
  r.spaces();
  int n = 0;
  if (const NumberAt num = arabic_number_at(r.s, r.p, 3)) {
    n = num.value;
    r.p += num.length;
  } else if (const LexHit w = r.lex(number_words())) {
    n = w.tag;
  }
  if (n <= 0) return std::nullopt;
  r.spaces();
  Date d = base;
  if (r.word(U"days") || r.word(U"day"))
    d = cal::add_days(base, n);
  else if (r.word(U"weeks") || r.word(U"week"))
    d = cal::add_days(base, 7 * n);
  else if (r.word(U"months") || r.word(U"month"))
    d = cal::add_months(base, n);
  else
    return std::nullopt;
  return DateMatch{r.p - start, d, "day"};
}

// Whether the Latin word at lower[i] may open a day phrase: it must be the first word of one the readers know.
// Asked at the start of every English word of a meeting, most of which open none.
bool may_open_day_phrase(std::u32string_view lower, std::size_t i) {
  static const std::vector<std::u32string> firsts = [] {
    // The readers' own words, then the first word of every phrase, weekday and month they look up.
    std::vector<std::u32string> out{U"next", U"this", U"coming", U"the", U"end", U"in", U"within"};
    for (const Lexicon* lex : {&phrases(), &weekdays(), &months()}) {
      for (std::u32string_view w : lex->words()) {
        std::size_t n = 0;
        while (n < w.size() && is_latin(w[n])) ++n;
        out.emplace_back(w.substr(0, n));
      }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }();
  std::size_t j = i;
  while (j < lower.size() && is_latin(lower[j])) ++j;
  return std::binary_search(firsts.begin(), firsts.end(), lower.substr(i, j - i),
                            [](std::u32string_view a, std::u32string_view b) { return a < b; });
}

}  // namespace

std::optional<DateMatch> english_date_at(std::u32string_view lower, std::size_t i, std::size_t end, Date base) {
  if (i > 0 && is_word_char(lower[i - 1])) return std::nullopt;
  if (i < lower.size() && is_latin(lower[i]) && !may_open_day_phrase(lower, i)) return std::nullopt;
  const Reader r{lower, i, end};
  for (auto parse : {fixed, relative, weekday, month_name}) {
    if (auto m = parse(r, base); m && i + m->length <= end) return m;
  }
  // "tomorrow's tutor time", "Friday's meeting": a day said as whose the thing is.
  std::size_t j = i;
  while (j < end && is_latin(lower[j])) ++j;
  if (j > i && j + 1 < end && lower[j] == '\'' && lower[j + 1] == 's' &&
      (j + 2 >= lower.size() || !is_word_char(lower[j + 2]))) {
    const std::u32string word(lower.substr(i, j - i));
    const Reader w{word, 0, word.size()};
    for (auto parse : {fixed, weekday}) {
      if (auto m = parse(w, base); m && m->length == word.size()) {
        m->length += 2;
        m->possessive = true;
        return m;
      }
    }
  }
  return std::nullopt;
}

}  // namespace tessaly::analysis::detail
