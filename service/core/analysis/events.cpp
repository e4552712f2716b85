#include "analysis/events.hpp"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>

#include "analysis/calendar.hpp"
#include "analysis/date_starts.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/numbers.hpp"

namespace tessaly::analysis {
namespace {

constexpr std::size_t kHanKeyMax = 10;  // the words of an event: "省临检中心现场检查"
constexpr std::size_t kLatinKeyWords = 3;
constexpr std::size_t kWholeName = 1000;  // ranks a Latin key matched whole above one matched by its head

struct Holiday {
  std::u32string_view key;
  int month;
  int day;
};

// clang-format off
constexpr Holiday kHolidays[] = {
    {U"元旦", 1, 1}, {U"情人节", 2, 14}, {U"妇女节", 3, 8}, {U"三八节", 3, 8}, {U"植树节", 3, 12}, {U"劳动节", 5, 1},
    {U"五一", 5, 1}, {U"青年节", 5, 4}, {U"儿童节", 6, 1}, {U"六一", 6, 1}, {U"建党节", 7, 1}, {U"建军节", 8, 1},
    {U"教师节", 9, 10}, {U"国庆", 10, 1}, {U"国庆节", 10, 1}, {U"平安夜", 12, 24}, {U"圣诞", 12, 25}, {U"圣诞节", 12, 25},
    {U"new year's day", 1, 1}, {U"valentine's day", 2, 14}, {U"halloween", 10, 31}, {U"christmas", 12, 25},
    {U"christmas day", 12, 25}, {U"christmas eve", 12, 24}, {U"new year's eve", 12, 31},
};
// clang-format on

// Festivals of the lunar calendar, by the Gregorian year they fall in (month, day); the 春节 holiday runs to 初六.
struct LunarYear {
  int year;
  int spring[2];
  int dragon_boat[2];
  int qixi[2];
  int mid_autumn[2];
  int double_ninth[2];  // {0, 0}: not listed
};
constexpr LunarYear kLunarYears[] = {
    {2024, {2, 10}, {6, 10}, {8, 10}, {9, 17}, {10, 11}}, {2025, {1, 29}, {5, 31}, {8, 29}, {10, 6}, {10, 29}},
    {2026, {2, 17}, {6, 19}, {8, 19}, {9, 25}, {10, 18}}, {2027, {2, 6}, {6, 9}, {8, 8}, {9, 15}, {0, 0}},
    {2028, {1, 26}, {5, 28}, {8, 26}, {10, 3}, {0, 0}},   {2029, {2, 13}, {6, 16}, {8, 16}, {9, 22}, {0, 0}},
    {2030, {2, 3}, {6, 5}, {8, 5}, {9, 12}, {0, 0}},
};

void add_lunar_festivals(EventCalendar& cal, Date base) {
  const auto day = [](int y, const int(&md)[2]) {
    return Date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(md[0])},
                std::chrono::day{static_cast<unsigned>(md[1])}};
  };
  // The first year whose festival is not over by the meeting's day.
  const auto add = [&](std::initializer_list<std::u32string_view> keys, const int(LunarYear::*field)[2], int before,
                       int lasts) {
    for (const LunarYear& y : kLunarYears) {
      if ((y.*field)[0] == 0) return;  // not listed from this year on
      const Date first = cal::add_days(day(y.year, y.*field), before);
      const Date last = cal::add_days(first, lasts);
      if (std::chrono::sys_days{last} < std::chrono::sys_days{base}) continue;
      for (std::u32string_view k : keys) {
        Event e{std::u32string(k), first, Span{}};
        if (lasts > 0) e.last = last;
        cal.add(std::move(e));
      }
      return;
    }
  };
  add({U"春节", U"过年"}, &LunarYear::spring, 0, 5);
  add({U"除夕", U"大年三十"}, &LunarYear::spring, -1, 0);
  add({U"元宵", U"元宵节"}, &LunarYear::spring, 14, 0);
  add({U"端午", U"端午节"}, &LunarYear::dragon_boat, 0, 0);
  add({U"七夕", U"七夕节"}, &LunarYear::qixi, 0, 0);
  add({U"中秋", U"中秋节"}, &LunarYear::mid_autumn, 0, 0);
  add({U"重阳", U"重阳节"}, &LunarYear::double_ninth, 0, 0);
}

std::u32string han_run_after(std::u32string_view text, std::size_t pos, std::size_t end);

// "离开板还有九天", "距离开业只剩三天": the event is that many days after the meeting's day.
void add_countdowns(std::u32string_view text, Date base, EventCalendar& cal) {
  static const Lexicon lead{{U"离", 1}, {U"距离", 1}, {U"距", 1}};
  static const Lexicon left{{U"还有", 1}, {U"只有", 1}, {U"就剩", 1}, {U"只剩", 1}, {U"仅剩", 1}, {U"还剩", 1}};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'离' && text[i] != U'距') continue;
    const LexHit l = lead.match_at(text, i);
    if (!l) continue;
    std::size_t p = i + l.length;
    std::size_t q = p;
    while (q < text.size() && q < p + kHanKeyMax && is_han(text[q]) && !left.match_at(text, q)) ++q;
    const LexHit r = left.match_at(text, q);
    if (!r || q - p < 2) continue;
    std::size_t n_at = q + r.length;
    const NumberAt n = number_at(text, n_at);
    if (!n || n.value <= 0 || n.value > 366 || n_at + n.length >= text.size() || text[n_at + n.length] != U'天')
      continue;
    // "下周二 那离开板就剩四天了": counted from the day said just before, else from the meeting's.
    Date from = base;
    for (std::size_t k = i > 10 ? i - 10 : 0; k < i; ++k) {
      if (const auto d = detail::chinese_date_at(text, k, i, base); d && !d->vague) {
        from = d->date;
        break;
      }
    }
    const Span said{i, n_at + n.length + 1};
    cal.add(Event{std::u32string(text.substr(p, q - p)), cal::add_days(from, n.value), said, true});
  }
}

bool ends_with_at(std::u32string_view s, std::size_t pos, std::u32string_view w) {
  return pos >= w.size() && s.substr(pos - w.size(), w.size()) == w;
}

bool latin_key(std::u32string_view key) { return !key.empty() && is_word_char(key.back()); }

// The initials of a Latin name of two or three words ("annual general meeting" → "agm"), else nothing.
std::u32string initials_of(std::u32string_view key) {
  if (!latin_key(key)) return {};
  std::u32string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (i == 0 || key[i - 1] == ' ') {
      if (!is_latin(key[i])) return {};
      out.push_back(key[i]);
    } else if (!is_latin(key[i]) && key[i] != ' ') {
      return {};
    }
  }
  return out.size() >= 2 ? out : std::u32string{};
}

std::u32string_view head_word(std::u32string_view key) {
  const std::size_t sp = key.rfind(' ');
  return sp == std::u32string_view::npos ? key : key.substr(sp + 1);
}

// Chinese characters ending at pos, spaces of a spoken transcript passed over, 的 and marks ending the run.
std::u32string han_run_before(std::u32string_view text, std::size_t from, std::size_t pos) {
  std::u32string run;
  std::size_t p = pos;
  while (p > from && run.size() < kHanKeyMax) {
    const char32_t c = text[p - 1];
    // A spoken pause inside a word ("开 庭") is passed over; one between words ends the run.
    if (c == ' ' && p - 1 > from && is_han(text[p - 2]) && run.size() == 1) {
      --p;
      continue;
    }
    if (!is_han(c) || c == U'的') break;
    run.insert(run.begin(), c);
    --p;
  }
  return run;
}

// Up to three Latin words ending at pos ("annual meeting", "level 5 pour"), stopping at a determiner.
std::u32string latin_words_before(std::u32string_view lower, std::size_t from, std::size_t pos) {
  static const Lexicon stops{{U"the", 1},  {U"a", 1},   {U"an", 1},  {U"our", 1},  {U"their", 1}, {U"this", 1},
                             {U"that", 1}, {U"and", 1}, {U"but", 1}, {U"so", 1},   {U"if", 1},    {U"when", 1},
                             {U"we", 1},   {U"i", 1},   {U"you", 1}, {U"they", 1}, {U"it", 1},    {U"is", 1},
                             {U"of", 1},   {U"for", 1}, {U"to", 1},  {U"on", 1},   {U"your", 1},  {U"my", 1}};
  std::size_t p = pos;
  std::size_t start = pos;
  for (std::size_t n = 0; n < kLatinKeyWords; ++n) {
    std::size_t q = p;
    while (q > from && lower[q - 1] == ' ') --q;
    std::size_t w = q;
    while (w > from && (is_word_char(lower[w - 1]) || lower[w - 1] == '-')) --w;
    if (w == q || !is_latin(lower[w])) break;
    const LexHit h = stops.match_at(lower, w);
    if (h && h.length == q - w) break;
    start = w;
    p = w;
  }
  if (start == pos) return {};
  std::u32string words(lower.substr(start, pos - start));
  while (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

std::u32string han_run_after(std::u32string_view text, std::size_t pos, std::size_t end) {
  std::u32string run;
  for (std::size_t p = pos; p < end && run.size() < kHanKeyMax + 2; ++p) {
    const char32_t c = text[p];
    if (c == ' ' && p + 1 < end && is_han(text[p + 1]) && run.size() == 1) continue;
    if (c == ' ' && p + 1 < end && is_latin(text[p + 1]) && run.size() >= 1) {
      // "要做 AGC 联调": Latin words inside the event's name.
      std::size_t q = p + 1;
      while (q < end && (is_word_char(text[q]) || text[q] == ' ')) ++q;
      if (q < end && is_han(text[q]) && q - p <= 16) {
        for (std::size_t k = p; k < q; ++k) run.push_back(to_lower(text[k]));
        p = q - 1;
        continue;
      }
    }
    // "…现场检查前一周", "上线后": the event ends where an offset from it begins.
    if (!is_han(c) || c == U'前' || c == U'后' || c == U'之' || c == U'时') break;
    run.push_back(c);
  }
  return run;
}

std::u32string latin_words_after(std::u32string_view lower, std::size_t pos, std::size_t end) {
  std::size_t p = pos;
  std::size_t last = pos;
  for (std::size_t n = 0; n < kLatinKeyWords; ++n) {
    while (p < end && lower[p] == ' ') ++p;
    const std::size_t w = p;
    while (p < end && is_word_char(lower[p])) ++p;
    if (p == w || !is_latin(lower[w])) break;
    last = p;
  }
  return std::u32string(lower.substr(pos, last - pos));
}

const Lexicon& zh_links() {
  // "开庭定在12月3号", "annual meeting 是12月15号", "验收时间安排在周四"
  // clang-format off
  static const Lexicon lex{
      {U"定在", 1}, {U"定于", 1}, {U"定到", 1}, {U"安排在", 1}, {U"放在", 1}, {U"改到", 1}, {U"改在", 1}, {U"改为", 1},
      {U"推到", 1}, {U"推迟到", 1}, {U"延到", 1}, {U"延期到", 1}, {U"提前到", 1}, {U"是", 2}, {U"在", 2}, {U"于", 2},
      {U"为", 2}, {U"暂定", 1}, {U"初定", 1}, {U"预定", 1}, {U"定在了", 1}, {U"定了", 1}, {U"定为", 1}, {U"定成", 1}, {U"改成", 1}, {U"就是", 1}, {U"还是", 1}, {U"预计", 1}, {U"约在", 1}, {U"订在", 1},
      // "体检我约的是4月2号": who booked it stays out of the event's name.
      {U"约的是", 1}, {U"我约的是", 1}, {U"我们约的是", 1}, {U"定的是", 1}, {U"我定的是", 1}, {U"安排的是", 1},
  };
  // clang-format on
  return lex;
}

// The link word that ends at pos, if any; strong: one that only dates things ("定在", not "在").
std::size_t zh_link_before(std::u32string_view text, std::size_t pos, bool& strong) {
  for (std::size_t len = 5; len >= 1; --len) {
    if (pos < len) continue;
    const LexHit h = zh_links().match_at(text, pos - len);
    if (h && h.length == len) {
      strong = h.tag == 1;
      return len;
    }
  }
  return 0;
}

// Words between an English event and its date: "launch is still April 30th", "the beta goes out on Thursday".
const Lexicon& en_links() {
  // clang-format off
  static const Lexicon lex{
      {U"is", 1}, {U"are", 1}, {U"was", 1}, {U"be", 1}, {U"will", 1}, {U"'s", 1}, {U"still", 1}, {U"now", 1},
      {U"set", 1}, {U"scheduled", 1}, {U"planned", 1}, {U"booked", 1}, {U"moved", 1}, {U"pushed", 1}, {U"happening", 1},
      {U"confirmed", 1}, {U"fixed", 1}, {U"locked", 1}, {U"on", 2}, {U"for", 2}, {U"at", 2}, {U"to", 2}, {U"in", 2},
      {U"goes", 1}, {U"go", 1}, {U"out", 1}, {U"live", 1}, {U"arrive", 1}, {U"arrives", 1}, {U"start", 1},
      {U"starts", 1}, {U"begin", 1}, {U"begins", 1}, {U"open", 1}, {U"opens", 1}, {U"land", 1}, {U"lands", 1},
      {U"ship", 1}, {U"ships", 1}, {U"happen", 1}, {U"happens", 1}, {U"takes", 1}, {U"take", 1}, {U"place", 1},
      {U"kicks", 1}, {U"off", 1}, {U"closes", 1}, {U"close", 1}, {U"runs", 1}, {U"due", 1}, {U"comes", 1},
  };
  // clang-format on
  return lex;
}

// The noun a later line may name the event by when its day is given with a verb: "the season opens on
// 21 March" … "a fortnight before the opening".
std::u32string_view en_event_noun(std::u32string_view verb) {
  static const std::unordered_map<std::u32string_view, std::u32string_view> nouns{
      {U"open", U"opening"},  {U"opens", U"opening"},  {U"arrive", U"arrival"}, {U"arrives", U"arrival"},
      {U"close", U"closing"}, {U"closes", U"closing"}, {U"land", U"landing"},   {U"lands", U"landing"},
      {U"begin", U"start"},   {U"begins", U"start"},   {U"start", U"start"},    {U"starts", U"start"},
  };
  const auto it = nouns.find(verb);
  return it == nouns.end() ? std::u32string_view{} : it->second;
}

// "the beta goes out on Thursday": the event's words before the link words ending at pos. noun: the noun of
// the verb that dates it, if it has one ("opens" → "opening").
std::u32string en_event_before(std::u32string_view lower, std::size_t from, std::size_t pos, std::u32string& noun) {
  std::size_t p = pos;
  bool verb = false;
  for (int n = 0; n < 5; ++n) {
    std::size_t q = p;
    while (q > from && lower[q - 1] == ' ') --q;
    std::size_t w = q;
    while (w > from && (is_latin(lower[w - 1]) || lower[w - 1] == '\'')) --w;
    if (w == q) break;
    const LexHit h = en_links().match_at(lower, w);
    if (!h || h.length != q - w) break;
    verb = verb || h.tag == 1;
    if (noun.empty()) noun = std::u32string(en_event_noun(lower.substr(w, q - w)));
    p = w;
  }
  if (p == pos) return {};
  // "the Pereira wedding (180 guests) is confirmed for …": an aside in brackets between the event and its day.
  {
    std::size_t q = p;
    while (q > from && lower[q - 1] == ' ') --q;
    if (q > from && lower[q - 1] == ')') {
      const std::size_t limit = q > from + 40 ? q - 40 : from;
      std::size_t b = q - 1;
      while (b > limit && lower[b - 1] != '(' && lower[b - 1] != ')' && lower[b - 1] != '\n') --b;
      if (b > limit && lower[b - 1] == '(') p = b - 1;
    }
  }
  (void)verb;  // "the shutdown on 10 March" names its day with "on" alone
  std::u32string key = latin_words_before(lower, from, p);
  static const Lexicon not_events{{U"it", 1},   {U"which", 1},    {U"what", 1},     {U"there", 1}, {U"today", 1},
                                  {U"he", 1},   {U"she", 1},      {U"everyone", 1}, {U"who", 1},   {U"tomorrow", 1},
                                  {U"date", 1}, {U"deadline", 1}, {U"they", 1},     {U"we", 1},    {U"you", 1}};
  if (key.size() < 3 || not_events.match_at(head_word(key), 0).length == head_word(key).size()) {
    noun.clear();
    return {};
  }
  return key;
}

std::size_t skip_time_of_day(std::u32string_view text, std::size_t p, std::size_t end, bool de);

// Where a date phrase starts and ends, without the limit words find_due_dates adds around it.
struct Mention {
  Span span;
  Date date;
  Date last{};  // "2月15日至2月23日": the range's last day
};

// "至2月23日", "到23日", "-23号" after a day: the last day of a range.
std::optional<std::pair<std::size_t, Date>> range_end(std::u32string_view text, std::size_t p, std::size_t end,
                                                      Date first) {
  if (p >= end || !(text[p] == U'至' || text[p] == U'到' || text[p] == '-' || text[p] == '~' || text[p] == U'～'))
    return std::nullopt;
  const std::size_t q = p + 1;
  if (const auto m = detail::chinese_date_at(text, q, end, first); m && m->granularity == "day" && !m->vague) {
    if (std::chrono::sys_days{m->date} > std::chrono::sys_days{first}) return std::pair{q + m->length, m->date};
    return std::nullopt;
  }
  if (const NumberAt n = number_at(text, q);
      n && q + n.length < end && (text[q + n.length] == U'日' || text[q + n.length] == U'号')) {
    const Date last{first.year(), first.month(), std::chrono::day{static_cast<unsigned>(n.value)}};
    if (last.ok() && std::chrono::sys_days{last} > std::chrono::sys_days{first})
      return std::pair{q + n.length + 1, last};
  }
  return std::nullopt;
}

std::vector<Mention> date_mentions(std::u32string_view text, std::u32string_view lower, Date base) {
  std::vector<Mention> out;
  const std::size_t end = text.size();
  for (std::size_t i = 0; i < end;) {
    if (!detail::may_start_day_or_time(text, lower, i)) {
      ++i;
      continue;
    }
    std::optional<detail::DateMatch> m = detail::chinese_date_at(text, i, end, base);
    if (!m && detail::may_start_english_date(lower, i)) m = detail::english_date_at(lower, i, end, base);
    if (!m) {
      ++i;
      continue;
    }
    // "本周五下午", "周五晚上十点": one day, however many words give its time.
    std::size_t stop = i + m->length;
    for (std::size_t next = skip_time_of_day(text, stop, end, false); next > stop;) {
      stop = next;
      next = skip_time_of_day(text, stop, end, false);
    }
    while (stop > i + m->length && text[stop - 1] == ' ') --stop;
    // "5月16日（周六）": the weekday in brackets only confirms the day.
    if (stop + 2 < end && (text[stop] == U'（' || text[stop] == '(')) {
      std::size_t q = stop + 1;
      if (starts_with_at(text, q, U"周") || starts_with_at(text, q, U"星期")) {
        while (q < end && q < stop + 6 && text[q] != U'）' && text[q] != ')') ++q;
        if (q < end && (text[q] == U'）' || text[q] == ')')) stop = q + 1;
      }
    }
    Date last{};
    if (const auto r = range_end(text, stop, end, m->date)) {
      last = r->second;
      stop = r->first;
    }
    if (!m->vague && m->date.ok()) out.push_back(Mention{Span{i, stop}, m->date, last});
    i = stop;
  }
  return out;
}

// After a date, what makes it a limit or a start rather than the day of something: "周五前", "明天开始".
bool limit_follows(std::u32string_view text, std::size_t p) {
  static const Lexicon lex{{U"前", 1},   {U"之前", 1}, {U"以前", 1}, {U"内", 1},   {U"之内", 1}, {U"以内", 1},
                           {U"截止", 1}, {U"为止", 1}, {U"开始", 1}, {U"起", 1},   {U"后", 1},   {U"之后", 1},
                           {U"以后", 1}, {U"左右", 1}, {U"下班", 1}, {U"给", 1},   {U"交", 1},   {U"发", 1},
                           {U"提交", 1}, {U"完成", 1}, {U"回复", 1}, {U"答复", 1}, {U"出", 1},   {U"搞定", 1}};
  return static_cast<bool>(lex.match_at(text, p));
}

std::size_t skip_time_of_day(std::u32string_view text, std::size_t p, std::size_t end, bool de) {
  static const Lexicon times{{U"上午", 1}, {U"下午", 1}, {U"晚上", 1}, {U"中午", 1}, {U"早上", 1},
                             {U"傍晚", 1}, {U"凌晨", 1}, {U"晚", 1},   {U"早", 1}};
  for (int guard = 0; guard < 4 && p < end; ++guard) {
    while (p < end && text[p] == ' ') ++p;
    if (const LexHit h = times.match_at(text, p)) {
      p += h.length;
      continue;
    }
    if (const NumberAt n = number_at(text, p);
        n && n.value <= 24 && p + n.length < end && (text[p + n.length] == U'点' || text[p + n.length] == ':')) {
      std::size_t q = p + n.length + 1;
      while (q < end && (is_digit(text[q]) || text[q] == U'半' || text[q] == U'分' || text[q] == U'钟')) ++q;
      p = q;
      continue;
    }
    if (de && text[p] == U'的') {
      ++p;
      continue;
    }
    break;
  }
  return p;
}

std::optional<std::u32string> event_of(std::u32string_view text, std::u32string_view lower, const Mention& m,
                                       bool& announced, std::u32string& noun) {
  const std::size_t s = m.span.start;
  announced = true;
  // "运动会（11月3号）", "开庭定在12月3号", "annual meeting 是12月15号"
  std::size_t p = s;
  while (p > 0 && text[p - 1] == ' ') --p;
  std::optional<std::u32string> labelled;
  // "next meeting: 11 March", "下次例会：3月12日", "for the next meeting (11 march)"
  if (p > 0 && (text[p - 1] == '(' || text[p - 1] == U'（' || text[p - 1] == ':' || text[p - 1] == U'：')) {
    std::size_t q = p - 1;
    while (q > 0 && text[q - 1] == ' ') --q;
    static const Lexicon labels{{U"时间", 1},     {U"日期", 1},     {U"截止", 1},     {U"截止时间", 1},
                                {U"截止日期", 1}, {U"完成时间", 1}, {U"date", 1},     {U"time", 1},
                                {U"deadline", 1}, {U"due", 1},      {U"due date", 1}, {U"when", 1}};
    std::u32string run = han_run_before(text, 0, q);
    if (run.empty() && q > 0 && is_latin(lower[q - 1])) run = latin_words_before(lower, 0, q);
    const LexHit label = labels.match_at(run, 0);
    if (run.size() >= 2 && !(label && label.length == run.size())) {
      // A bracket names its event; a label before a colon only when nothing after the day does
      // ("背景：5月16日…的婚礼").
      if (text[p - 1] == '(' || text[p - 1] == U'（') return run;
      labelled = std::move(run);
    }
  }
  // "（下次开票 12月20日）": a bracket that names the event and gives its day.
  {
    std::u32string run = han_run_before(text, 0, p);
    std::size_t b = p;
    for (std::size_t n = 0; n < run.size() && b > 0;) {
      --b;
      if (text[b] != ' ') ++n;
    }
    if (run.size() >= 2 && b > 0 && (text[b - 1] == '(' || text[b - 1] == U'（')) return run;
  }
  const auto before_link = [&](std::size_t link) -> std::optional<std::u32string> {
    std::size_t q = p - link;
    while (q > 0 && text[q - 1] == ' ') --q;  // "开庭 时间 是 八月 十二号"
    for (std::u32string_view w :
         {std::u32string_view(U"的时间"), std::u32string_view(U"时间"), std::u32string_view(U"的日期"),
          std::u32string_view(U"日期"), std::u32string_view(U"日期定"), std::u32string_view(U"时间定"),
          std::u32string_view(U"日子"), std::u32string_view(U"的日子")}) {
      if (ends_with_at(text, q, w)) {
        q -= w.size();
        break;
      }
    }
    while (q > 0 && text[q - 1] == ' ') --q;
    std::u32string run = han_run_before(text, 0, q);
    // "这个验收我跟监理约的是5月20号": the event is what comes before the one who booked it.
    if (const std::size_t who = run.find(U'我'); who != std::u32string::npos && who >= 2) run.resize(who);
    for (std::u32string_view w : {std::u32string_view(U"这个"), std::u32string_view(U"那个"),
                                  std::u32string_view(U"这次"), std::u32string_view(U"那次")}) {
      if (run.size() >= w.size() + 2 && run.compare(0, w.size(), w) == 0) run.erase(0, w.size());
    }
    if (run.size() >= 2) return run;
    while (q > 0 && text[q - 1] == ' ') --q;
    if (q > 0 && is_latin(lower[q - 1])) {
      std::u32string words = latin_words_before(lower, 0, q);
      if (words.size() >= 3) return words;
    }
    return std::nullopt;
  };
  bool strong = false;
  const std::size_t link = zh_link_before(text, p, strong);

  if (link && strong) return before_link(link);
  // "开庭时间定了，6月18日上午": a pause between the link and the day.
  if (!link && p > 1 && (text[p - 1] == U'，' || text[p - 1] == ',' || text[p - 1] == U'：')) {
    bool paused_strong = false;
    if (const std::size_t l = zh_link_before(text, p - 1, paused_strong); l && paused_strong) {
      --p;
      return before_link(l);
    }
  }
  if (is_latin(lower[s]) || is_digit(lower[s])) {
    if (s > 0 && (lower[s - 1] == ' ' || is_latin(lower[s - 1]))) {
      std::u32string key = en_event_before(lower, 0, s, noun);
      if (!key.empty()) return key;
    }
  }
  announced = false;
  // "本周五下午学校组织春季运动会", "12月15号的 annual meeting"; "甄丽在3月12日省临检中心现场检查前…"
  const std::size_t e = m.span.end;
  const std::size_t q = skip_time_of_day(text, e, text.size(), true);
  // "定了4月25号 还是在东坡": across a pause the words after a day are something else.
  // "2/16 除夕播出": a space after digits is only how the date is set off.
  const bool adjacent = q == e || text[q - 1] != ' ' || !is_han(text[e - 1]);
  if (adjacent && !(e < text.size() && limit_follows(text, e)) && !(q < text.size() && limit_follows(text, q))) {
    if (q < text.size() && is_han(text[q])) {
      std::u32string run = han_run_after(text, q, text.size());
      // "下周四那个 嗯 省里的质量抽检 要来": a spoken filler and pauses before the event's name.
      if ((run == U"那个" || run == U"这个" || run == U"就是") && q + 2 < text.size() && text[q + 2] == ' ') {
        std::size_t r = q + 2;
        for (int guard = 0; guard < 4 && r < text.size(); ++guard) {
          while (r < text.size() && text[r] == ' ') ++r;
          if (r < text.size() && (text[r] == U'嗯' || text[r] == U'呃' || text[r] == U'啊') &&
              (r + 1 >= text.size() || text[r + 1] == ' '))
            ++r;
          else
            break;
        }
        if (r > q + 2 && r < text.size() && is_han(text[r])) {
          std::u32string named = han_run_after(text, r, text.size());
          if (named.size() >= 2) return named;
        }
      }
      if (run.size() >= 2) return run;
    } else if (q < text.size() && is_latin(lower[q]) && q > e && !is_latin(lower[s])) {
      std::u32string words = latin_words_after(lower, q, text.size());
      if (words.size() >= 3) return words;
    }
  }
  if (link) return before_link(link);
  return labelled;
}

// How many characters the key and the text ending at pos share at their ends (spoken pauses passed over).
std::size_t shared_ending(std::u32string_view key, std::u32string_view lower, std::size_t from, std::size_t pos) {
  std::size_t n = 0;
  std::size_t p = pos;
  while (n < key.size() && p > from) {
    if (lower[p - 1] == ' ' && n > 0 && p - 1 > from && is_han(lower[p - 2])) {
      --p;
      continue;
    }
    if (lower[p - 1] != key[key.size() - 1 - n]) break;
    ++n;
    --p;
  }
  return n;
}

// "开庭时间定了吗" answered "法院通知是四月十五号": a question that asks an event's day, so that the day said
// next dates the event.
struct DayAsked {
  std::u32string key;
  std::size_t end = 0;
};
constexpr std::size_t kAnswerWithin = 80;  // code points from the question to the day that answers it

std::vector<DayAsked> days_asked(std::u32string_view text) {
  // clang-format off
  static const Lexicon asks{
      {U"时间定了吗", 1}, {U"时间定了没", 1}, {U"时间定了没有", 1}, {U"时间定下来了吗", 1}, {U"时间确定了吗", 1},
      {U"时间是哪天", 1}, {U"时间是几号", 1}, {U"日期定了吗", 1}, {U"日期定了没", 1}, {U"日期确定了吗", 1},
      {U"日子定了吗", 1}, {U"是哪天", 1}, {U"是几号", 1}, {U"定在哪天", 1}, {U"定在几号", 1}, {U"是什么时候", 1},
      {U"定了没有", 1}, {U"定了吗", 1}, {U"定了没", 1}, {U"定下来了吗", 1}, {U"确定了吗", 1}, {U"定下来没有", 1},
  };
  // clang-format on
  std::vector<DayAsked> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const LexHit h = asks.match_at(text, i);
    if (!h) continue;
    std::size_t q = i;
    while (q > 0 && text[q - 1] == ' ') --q;
    if (q > 0 && text[q - 1] == U'的') --q;
    std::u32string run = han_run_before(text, 0, q);
    // "那个义诊 场地定了没有": the event is named before what of it is asked.
    for (std::u32string_view w :
         {std::u32string_view(U"场地"), std::u32string_view(U"地点"), std::u32string_view(U"时间"),
          std::u32string_view(U"日期"), std::u32string_view(U"日子")}) {
      if (run == w) {
        std::size_t r = q - w.size();
        while (r > 0 && text[r - 1] == ' ') --r;
        run = han_run_before(text, 0, r);
        break;
      }
    }
    for (std::u32string_view w : {std::u32string_view(U"那个"), std::u32string_view(U"这个")}) {
      if (const std::size_t at = run.rfind(w); at != std::u32string::npos && run.size() > at + w.size() + 1)
        run = run.substr(at + w.size());
    }
    if (run.size() >= 2) out.push_back(DayAsked{std::move(run), i + h.length});
    i += h.length - 1;
  }
  return out;
}

}  // namespace

void EventCalendar::add(Event e) {
  const std::size_t at = events_.size();
  if (!e.defined.empty()) mentions_.push_back(at);
  if (e.announced) announced_.push_back(at);
  auto [it, fresh] = key_index_.try_emplace(e.key, keys_.size());
  if (fresh) {
    keys_.push_back(Key{e.key, {}});
    by_last_[e.key.back()].push_back(it->second);
    if (e.key.back() < 0x10000) last_chars_.set(e.key.back());
    if (latin_key(e.key)) {
      const char32_t first = e.key.front();
      const char32_t head = head_word(e.key).front();
      by_first_[first].push_back(it->second);
      if (head != first) by_first_[head].push_back(it->second);
    }
  }
  keys_[it->second].events.push_back(at);
  events_.push_back(std::move(e));
}

const Event* EventCalendar::nearest(const Key& k, std::size_t pos) const {
  // Holidays come first and are dated nowhere: a day the meeting gives the same name wins ("春节是2月17号").
  auto first = k.events.begin();
  while (first != k.events.end() && events_[*first].defined.empty()) ++first;
  if (first == k.events.end()) return &events_[k.events.front()];
  // Text order: the last one dated by pos.
  const auto it =
      std::partition_point(first, k.events.end(), [&](std::size_t i) { return events_[i].defined.end <= pos; });
  return &events_[it == first ? *first : *std::prev(it)];
}

EventHit EventCalendar::named_before(std::u32string_view lower, std::size_t from, std::size_t pos) const {
  std::size_t q = pos;
  while (q > from && lower[q - 1] == ' ') --q;
  if (q > from && lower[q - 1] == U'的') --q;
  while (q > from && lower[q - 1] == ' ') --q;
  if (q <= from) return {};
  const bool han = is_han(lower[q - 1]);
  if (lower[q - 1] < 0x10000 && !last_chars_.test(lower[q - 1]))
    return han ? named_inside(lower, from, q, pos) : EventHit{};
  const auto bucket = by_last_.find(lower[q - 1]);
  if (bucket == by_last_.end()) return han ? named_inside(lower, from, q, pos) : EventHit{};
  const Key* best = nullptr;
  std::size_t best_len = 0;
  for (std::size_t ki : bucket->second) {
    const Key& k = keys_[ki];
    std::size_t len = 0;
    if (han && !latin_key(k.key)) {
      len = shared_ending(k.key, lower, from, q);
      if (len < 2) continue;
    } else if (!han && latin_key(k.key)) {
      // A holiday by its whole name only ("new year's day", not any "day"); a whole name beats a head word.
      const bool holiday = events_[k.events.front()].defined.empty();
      for (std::u32string_view w : {std::u32string_view(k.key), head_word(k.key)}) {
        if (ends_with_at(lower.substr(0, q), q, w) &&
            (q - w.size() <= from || !is_word_char(lower[q - w.size() - 1]))) {
          len = w.size() + (w.size() == k.key.size() ? kWholeName : 0);
          break;
        }
        if (holiday) break;
      }
      if (len == 0) continue;
    } else {
      continue;
    }
    // "开庭" said whole beats "在外地开庭" sharing its end.
    const bool whole = !latin_key(k.key) && len == k.key.size();
    const bool best_whole = best && !latin_key(best->key) && best_len == best->key.size();
    if (len > best_len || (len == best_len && whole && !best_whole)) {
      best_len = len;
      best = &k;
    }
  }
  if (!best) return han ? named_inside(lower, from, q, pos) : EventHit{};
  if (best_len >= kWholeName) best_len -= kWholeName;
  EventHit hit{nearest(*best, pos), q - best_len, q};
  // The span start counts the pauses of a spoken transcript too.
  if (han) {
    std::size_t p = q;
    for (std::size_t n = 0; n < best_len && p > from;) {
      --p;
      if (lower[p] != ' ') ++n;
    }
    hit.start = p;
  }
  return hit;
}

EventHit EventCalendar::named_inside(std::u32string_view lower, std::size_t from, std::size_t q,
                                     std::size_t pos) const {
  // The words before the offset, spoken pauses passed over: at most four characters, at least two.
  std::u32string run;
  std::size_t p = q;
  while (p > from && run.size() < 4) {
    const char32_t c = lower[p - 1];
    if (c == ' ' && !run.empty() && p - 1 > from && is_han(lower[p - 2])) {
      --p;
      continue;
    }
    if (!is_han(c) || c == U'的') break;
    run.insert(run.begin(), c);
    --p;
  }
  if (run.size() < 2) return {};
  // "青瓷特展就要开展了" read as the event of "8月8日": "开展前三天" names it from inside the words around its day.
  for (std::size_t len = run.size(); len >= 2; --len) {
    const std::u32string_view word = std::u32string_view(run).substr(run.size() - len);
    const Event* best = nullptr;
    for (std::size_t i : mentions_) {
      const Event& e = events_[i];
      if (latin_key(e.key) || e.key.size() <= len || e.key.find(word) == std::u32string::npos) continue;
      if (best && e.defined.end > pos) break;  // text order: later ones only when none came before
      best = &e;
    }
    if (best) {
      std::size_t start = q;
      for (std::size_t n = 0; n < len && start > from;) {
        --start;
        if (lower[start] != ' ') ++n;
      }
      return EventHit{best, start, q};
    }
  }
  return {};
}

EventHit EventCalendar::named_at(std::u32string_view lower, std::size_t pos, std::size_t end) const {
  if (pos >= lower.size()) return {};
  const auto bucket = by_first_.find(lower[pos]);
  if (bucket == by_first_.end()) return {};
  EventHit best;
  for (std::size_t ki : bucket->second) {
    const Key& k = keys_[ki];
    const bool holiday = events_[k.events.front()].defined.empty();
    for (std::u32string_view w : {std::u32string_view(k.key), head_word(k.key)}) {
      const std::size_t stop = pos + w.size();
      if (stop <= end && starts_with_at(lower, pos, w) && (stop >= lower.size() || !is_word_char(lower[stop]))) {
        if (!best || stop > best.end) best = EventHit{nearest(k, pos), pos, stop};
        break;
      }
      if (holiday) break;
    }
  }
  return best;
}

const Event* EventCalendar::latest_before(std::size_t pos, std::size_t within) const {
  // mentions_ is in text order: the last whose date phrase ends by pos.
  const auto it = std::partition_point(mentions_.begin(), mentions_.end(),
                                       [&](std::size_t i) { return events_[i].defined.end <= pos; });
  if (it == mentions_.begin()) return nullptr;
  const Event& e = events_[*std::prev(it)];
  return pos - e.defined.end <= within ? &e : nullptr;
}

EventHit EventCalendar::abbreviated_before(std::u32string_view lower, std::size_t pos) const {
  if (pos == 0 || !is_han(lower[pos - 1])) return {};
  const char32_t c = lower[pos - 1];
  const Event* best = nullptr;
  for (std::size_t i : mentions_) {
    const Event& e = events_[i];
    // "拍前三天" for the 春拍 the meeting dates: a two-character name by its last.
    const bool by_last = e.key.size() == 2 && e.announced && e.key.back() == c;
    if (latin_key(e.key) || !(by_last || (e.key.size() >= 3 && e.key[e.key.size() - 2] == c))) continue;
    if (best && e.defined.end > pos) break;  // text order: later ones only when none came before
    best = &e;
  }
  return best ? EventHit{best, pos - 1, pos} : EventHit{};
}

bool EventCalendar::dates_event(Span s) const {
  const auto it = std::partition_point(announced_.begin(), announced_.end(),
                                       [&](std::size_t i) { return events_[i].defined.end <= s.start; });
  return it != announced_.end() && events_[*it].defined.start < s.end;
}

EventCalendar build_event_calendar(std::u32string_view text, std::u32string_view lower, Date base) {
  EventCalendar cal;
  for (const Holiday& h : kHolidays) {
    if (const auto d = cal::month_day(base, h.month, h.day)) cal.add(Event{std::u32string(h.key), *d, Span{}});
  }
  add_lunar_festivals(cal, base);
  add_countdowns(text, base, cal);
  const std::vector<DayAsked> asked = days_asked(text);
  std::size_t next_ask = 0;
  for (const Mention& m : date_mentions(text, lower, base)) {
    // The question nearest before this day, answered by the first day said after it.
    const DayAsked* answered = nullptr;
    while (next_ask < asked.size() && asked[next_ask].end <= m.span.start) answered = &asked[next_ask++];
    if (answered && m.span.start - answered->end > kAnswerWithin) answered = nullptr;
    if (answered && detail::chinese_date_at(answered->key, 0, answered->key.size(), base)) answered = nullptr;
    bool announced = false;
    std::u32string noun;
    auto key = event_of(text, lower, m, announced, noun);
    // "周三", "下午": a time is no event.
    if (key && detail::chinese_date_at(*key, 0, key->size(), base)) key.reset();
    if (answered && key == answered->key) answered = nullptr;
    // "一案定于6月26日开庭。": what happens on the day names it too ("开庭前一周").
    {
      const std::size_t q = skip_time_of_day(text, m.span.end, text.size(), true);
      const std::u32string after = han_run_after(text, q, text.size());
      const std::size_t stop = q + after.size();
      static const Lexicon generic{{U"举行", 1}, {U"进行", 1}, {U"召开", 1}, {U"举办", 1}, {U"开始", 1},
                                   {U"结束", 1}, {U"完成", 1}, {U"截止", 1}, {U"到期", 1}, {U"之前", 1}};
      const LexHit g = generic.match_at(after, 0);
      // "车展 四月十号开始": the words before the day name what starts on it.
      if (g && g.length == after.size()) {
        std::size_t b = m.span.start;
        while (b > 0 && text[b - 1] == ' ') --b;
        std::u32string before = han_run_before(text, 0, b);
        if (before.size() >= 2 && (!key || before != *key)) {
          Event a{std::move(before), m.date, m.span, false};
          a.last = m.last;
          cal.add(std::move(a));
        }
      }
      if (after.size() >= 2 && after.size() <= 4 && (!key || after != *key) && !(g && g.length == after.size()) &&
          (stop >= text.size() || is_punct(text[stop]) || text[stop] == '\n')) {
        Event a{after, m.date, m.span, false};
        a.last = m.last;
        cal.add(std::move(a));
      }
    }
    if (key) {
      const bool by_noun = !noun.empty() && noun != head_word(*key);
      // "春节放假时间为2月15日至2月23日": the holiday itself, by its name alone too.
      std::optional<std::u32string> holiday;
      for (std::u32string_view w : {std::u32string_view(U"放假"), std::u32string_view(U"假期"),
                                    std::u32string_view(U"休假"), std::u32string_view(U"长假")}) {
        if (key->size() >= w.size() + 2 && ends_with_at(*key, key->size(), w))
          holiday = key->substr(0, key->size() - w.size());
      }
      Event e{std::move(*key), m.date, m.span, announced};
      e.last = m.last;
      // "the case management conference is on 8 July" … "before the CMC": its initials name it too.
      if (const std::u32string initials = initials_of(e.key); !initials.empty()) {
        Event a = e;
        a.key = initials;
        cal.add(std::move(a));
      }
      if (holiday) {
        Event h = e;
        h.key = std::move(*holiday);
        cal.add(std::move(h));
      }
      cal.add(std::move(e));
      if (by_noun) {
        Event n{std::move(noun), m.date, m.span, announced};
        n.last = m.last;
        cal.add(std::move(n));
      }
    }
    if (answered) cal.add(Event{answered->key, m.date, m.span, true});
  }
  return cal;
}

}  // namespace tessaly::analysis
