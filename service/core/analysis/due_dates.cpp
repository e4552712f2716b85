#include "analysis/due_dates.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "analysis/calendar.hpp"
#include "analysis/char_set.hpp"
#include "analysis/date_starts.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/mixed_script.hpp"
#include "analysis/numbers.hpp"

namespace tessaly::analysis {
namespace {

const Lexicon& limit_before() {
  // clang-format off
  static const Lexicon lex{
      {U"在", 1}, {U"于", 1}, {U"截止", 1}, {U"截至", 1}, {U"截止到", 1}, {U"最晚", 1}, {U"最迟", 1}, {U"by", 2}, {U"before", 2},
      {U"until", 2}, {U"due", 2}, {U"on", 3}, {U"for", 3}, {U"no later than", 2}, {U"due by", 2}, {U"by the", 2},
  };
  // clang-format on
  return lex;
}
const Lexicon& start_words() {
  // clang-format off
  static const Lexicon lex{
      {U"开始", 1}, {U"起", 1}, {U"开工", 1}, {U"启动", 1}, {U"着手", 1}, {U"动工", 1}, {U"进场", 1}, {U"starting", 1},
      {U"start", 1}, {U"kick off", 1}, {U"起算", 0},
  };
  // clang-format on
  return lex;
}

const Lexicon& limit_after() {
  // clang-format off
  static const Lexicon lex{
      {U"前", 1}, {U"之前", 1}, {U"以前", 1}, {U"截止", 1}, {U"为止", 1}, {U"内", 1}, {U"之内", 1}, {U"以内", 1}, {U"下班前", 1},
      {U"中午前", 1}, {U"晚上", 0}, {U"上午", 0}, {U"下午", 0}, {U"中午", 0}, {U"早上", 0},
  };
  // clang-format on
  return lex;
}

// Characters that end no event's name: "我们当天就弄", "在当天" name no event.
bool names_nothing(char32_t c) {
  static constexpr std::u32string_view kFunction = U"在就于是也都要会能可把将请的当今明昨这那我你他她们之再先";
  return kFunction.find(c) != std::u32string_view::npos;
}

bool ends_with_at(std::u32string_view s, std::size_t pos, std::u32string_view w) {
  return pos >= w.size() && s.substr(pos - w.size(), w.size()) == w;
}

// "每天下班前", "每周五", "every Friday" end at pos: a routine, no one day to be due on.
bool routine_before(std::u32string_view lower, std::size_t from, std::size_t pos) {
  if (pos > from && lower[pos - 1] == U'每') return true;
  for (std::u32string_view w :
       {std::u32string_view(U"每天"), std::u32string_view(U"每周"), std::u32string_view(U"每月"),
        std::u32string_view(U"每晚"), std::u32string_view(U"every "), std::u32string_view(U"每个")}) {
    if (pos >= from + w.size() && starts_with_at(lower, pos - w.size(), w)) return true;
  }
  return false;
}

// "今天就到这", "今天先这样", "that's all for today", "wrap up for today": the meeting closing.
bool ends_meeting(std::u32string_view lower, Span phrase, std::size_t day_start, std::size_t end) {
  static const Lexicon after{{U"就到这", 1},   {U"先到这", 1},   {U"到这里", 1},     {U"到这儿", 1},
                             {U"就到此", 1},   {U"到此为止", 1}, {U"就这样", 1},     {U"先这样", 1},
                             {U"就先这样", 1}, {U"就先到这", 1}, {U"的会就到这", 1}, {U"就聊到这", 1},
                             {U"先聊到这", 1}, {U"就说到这", 1}, {U"散会", 1},       {U"辛苦大家", 1}};
  std::size_t p = phrase.end;
  while (p < end && lower[p] == ' ') ++p;
  if (after.match_at(lower, p)) return true;
  static const Lexicon before{{U"all for ", 1}, {U"it for ", 1}, {U"up for ", 1}, {U"done for ", 1}};
  for (std::size_t back = 4; back <= 9 && back <= day_start; ++back) {
    if (const LexHit h = before.match_at(lower, day_start - back); h && h.length == back) return true;
  }
  return false;
}

// "before it goes to the change board on 30 July", "before the July billing run on 1 July": the day of the
// event something is due before. on_at: where the "on" before the day starts.
bool before_event_on(std::u32string_view lower, std::size_t from, std::size_t on_at) {
  if (!starts_with_at(lower, on_at, U"on")) return false;
  const std::size_t start = on_at > from + 60 ? on_at - 60 : from;
  const std::u32string_view clause = lower.substr(start, on_at - start);
  const std::size_t b = clause.rfind(U"before ");
  if (b == std::u32string_view::npos || (b > 0 && is_word_char(clause[b - 1]))) return false;
  // Within the same clause: no stop, comma or semicolon between.
  return clause.substr(b).find_first_of(U".,;") == std::u32string_view::npos;
}

// "the Friday before the wedding": a weekday said just before "before", with nothing between.
bool weekday_before_event(std::u32string_view lower, const DuePhrase& day, std::size_t before_at) {
  if (!starts_with_at(lower, before_at, U"before") || day.granularity != "day" || day.deadline == false) return false;
  std::size_t p = day.span.end;
  while (p < before_at && lower[p] == ' ') ++p;
  if (p != before_at) return false;
  std::size_t w = day.span.end;
  while (w > day.span.start && is_latin(lower[w - 1])) --w;
  static const Lexicon names{{U"monday", 1}, {U"tuesday", 2},  {U"wednesday", 3}, {U"thursday", 4},
                             {U"friday", 5}, {U"saturday", 6}, {U"sunday", 7}};
  const LexHit h = names.match_at(lower, w);
  return h && w + h.length == day.span.end && h.tag == cal::iso_weekday(day.date);
}

struct EventPhrase {
  DuePhrase phrase;
  EventHit hit;
};

// "开庭前一周", "运动会当天", "launch 前三天", "two days before the pumps arrive", "the day before launch".
std::optional<EventPhrase> event_phrase_at(std::u32string_view text, std::u32string_view lower, std::size_t from,
                                           std::size_t i, std::size_t end, Date base, const EventCalendar& events) {
  const char32_t c = text[i];
  if (i == from) return std::nullopt;
  if (c == U'前' || c == U'之' || c == U'以' || c == U'后' || c == U'当' || c == U'那') {
    const auto o = detail::chinese_offset_at(text, i, end, true);
    if (!o) return std::nullopt;
    const Span span{i, i + o->length};
    if (o->vague) return std::nullopt;  // "闭店后": after it, no day
    EventHit hit = events.named_before(lower, from, i);
    // "预展开幕前一周": the event by its name, before what it does on its day.
    if (!hit) {
      static const Lexicon happens{{U"开幕", 1}, {U"开始", 1}, {U"举行", 1}, {U"开业", 1}, {U"召开", 1},
                                   {U"开展", 1}, {U"结束", 1}, {U"开拍", 1}, {U"上线", 1}, {U"开课", 1}};
      std::size_t q = i;
      while (q > from && text[q - 1] == ' ') --q;
      for (std::size_t len = 2; len <= 2 && q >= from + len; ++len) {
        if (const LexHit h = happens.match_at(lower, q - len); h && h.length == len) {
          hit = events.named_before(lower, from, q - len);
          if (hit) hit.end = q;
        }
      }
    }
    if (hit) {
      // "春节后第一个工作日": after a holiday is after its last day.
      const bool after = o->first_workday || o->count > 0;
      DuePhrase d{Span{hit.start, span.end}, detail::apply_offset(after ? hit.event->end_day() : hit.event->date, *o)};
      d.vague = o->vague;
      d.usable = !o->vague && d.date.ok();
      d.deadline = !o->vague && !o->same_day;
      d.on_event = o->same_day;
      return EventPhrase{d, hit};
    }
    std::size_t q = i;
    while (q > from && text[q - 1] == ' ') --q;
    // "考前一周" for the 期中考试 the meeting dates: a one-character name standing for the event's.
    if (o->count != 0 && q > from && is_han(text[q - 1]) && !names_nothing(text[q - 1]) && text[q - 1] != U'会' &&
        (q - 1 == from || !is_han(text[q - 2]) || names_nothing(text[q - 2]))) {
      if (const EventHit hit = events.abbreviated_before(lower, q)) {
        DuePhrase d{Span{hit.start, span.end}, detail::apply_offset(hit.event->date, *o)};
        d.usable = d.date.ok();
        d.deadline = !o->same_day;
        d.on_event = o->same_day;
        return EventPhrase{d, hit};
      }
    }
    if (o->same_day && q > from && is_han(text[q - 1]) && !names_nothing(text[q - 1])) {
      DuePhrase d{span, base};  // "运动会当天" with no day given for it: no day
      d.vague = true;
      d.usable = false;
      return EventPhrase{d, {}};
    }
    return std::nullopt;
  }
  if (!is_latin(c) || is_word_char(lower[i - 1])) return std::nullopt;
  // clang-format off
  static const Lexicon connectors{
      {U"before", 1}, {U"ahead of", 1}, {U"prior to", 1}, {U"by", 2}, {U"until", 2}, {U"till", 2}, {U"in time for", 2},
  };
  static const Lexicon determiners{{U"the", 1}, {U"our", 1}, {U"their", 1}, {U"my", 1}, {U"your", 1}};
  static const Lexicon closers{{U"at", 1}, {U"that", 1}, {U"then", 1}, {U"and", 1}, {U"or", 1}, {U"please", 1},
                               {U"if", 1}, {U"so", 1}};
  // clang-format on
  const LexHit h = connectors.match_at(lower, i);
  if (!h || i + h.length > end) return std::nullopt;
  std::size_t p = i + h.length;
  while (p < end && lower[p] == ' ') ++p;
  if (detail::english_date_at(lower, p, end, base) || detail::chinese_date_at(text, p, end, base)) return std::nullopt;
  const std::size_t after_connector = p;
  if (const LexHit d = determiners.match_at(lower, p)) {
    p += d.length;
    while (p < end && lower[p] == ' ') ++p;
  }
  const auto off = h.tag == 1 ? detail::english_offset_before(lower, from, i) : std::nullopt;
  const std::size_t start = off ? i - off->length : i;
  if (const EventHit hit = events.named_at(lower, p, end)) {
    DuePhrase d{Span{start, hit.end}, off ? detail::apply_offset(hit.event->date, *off) : hit.event->date};
    d.deadline = true;
    d.usable = d.date.ok();
    return EventPhrase{d, hit};
  }
  // "the pour is on Friday, book the pump the day before", "before then", "three days before it opens": the
  // event said just before.
  // "it" only with a verb that events do ("before it opens"), not "before it is lodged".
  static const Lexicon pronouns{{U"then", 1},      {U"that", 1},        {U"it opens", 1}, {U"it starts", 1},
                                {U"it begins", 1}, {U"it launches", 1}, {U"it goes", 1},  {U"it kicks", 1},
                                {U"it closes", 1}, {U"it ships", 1},    {U"it lands", 1}, {U"it arrives", 1}};
  const bool pronoun = h.tag == 1 && static_cast<bool>(pronouns.match_at(lower, after_connector));
  if (pronoun || (off && (after_connector >= end || !is_latin(lower[after_connector]) ||
                          closers.match_at(lower, after_connector)))) {
    if (const Event* e = events.latest_before(i, pronoun ? 400 : 240)) {
      DuePhrase d{Span{start, i + h.length}, off ? detail::apply_offset(e->date, *off) : e->date};
      d.deadline = true;
      d.usable = d.date.ok();
      return EventPhrase{d, EventHit{e, start, i + h.length}};
    }
  }
  return std::nullopt;
}

// "听证会三天前", "开业一周前": a count of days before the event named just before it.
std::optional<EventPhrase> count_before_event(std::u32string_view text, std::u32string_view lower, std::size_t from,
                                              std::size_t i, std::size_t end, const EventCalendar& events) {
  static const CharSet kNumerals{U"一二两三四五六七八九十"};
  const char32_t c = text[i];
  if (!is_digit(c) && !kNumerals.contains(c)) return std::nullopt;
  const NumberAt n = number_at(text, i);
  if (!n || n.value <= 0 || n.value > 60) return std::nullopt;
  std::size_t p = i + n.length;
  int unit = 0;
  for (const auto& [w, u] :
       {std::pair{std::u32string_view(U"个工作日"), detail::kWorkdays},
        std::pair{std::u32string_view(U"工作日"), detail::kWorkdays},
        std::pair{std::u32string_view(U"天"), detail::kDays}, std::pair{std::u32string_view(U"日"), detail::kDays},
        std::pair{std::u32string_view(U"个星期"), detail::kWeeks},
        std::pair{std::u32string_view(U"周"), detail::kWeeks}}) {
    if (p + w.size() <= end && starts_with_at(text, p, w)) {
      unit = u;
      p += w.size();
      break;
    }
  }
  if (unit == 0) return std::nullopt;
  std::size_t limit = 0;
  for (std::u32string_view w :
       {std::u32string_view(U"之前"), std::u32string_view(U"以前"), std::u32string_view(U"前")}) {
    if (p + w.size() <= end && starts_with_at(text, p, w)) {
      limit = w.size();
      break;
    }
  }
  if (limit == 0) return std::nullopt;
  const EventHit hit = events.named_before(lower, from, i);
  if (!hit) return std::nullopt;
  detail::Offset o;
  o.count = -n.value;
  o.unit = unit;
  DuePhrase d{Span{hit.start, p + limit}, detail::apply_offset(hit.event->date, o)};
  d.deadline = true;
  d.usable = d.date.ok();
  return EventPhrase{d, hit};
}

struct CountAnchor {
  std::size_t start = 0;
  std::optional<Date> date;  // none: counted from something the meeting does not date
  bool previous = false;     // counted from the phrase just before ("周五后三天")
};

// What "三个工作日内" is counted from when "…后" comes before it; nullopt: from the meeting's day.
std::optional<CountAnchor> count_anchor(std::u32string_view text, std::u32string_view lower, std::size_t from,
                                        std::size_t i, const EventCalendar* events, const std::vector<DuePhrase>& out) {
  std::size_t q = i;
  while (q > from && text[q - 1] == ' ') --q;
  std::size_t a = q;
  // "验收完三个工作日内": counted from when it is done.
  for (std::u32string_view w :
       {std::u32string_view(U"完之后"), std::u32string_view(U"完以后"), std::u32string_view(U"之后"),
        std::u32string_view(U"以后"), std::u32string_view(U"后"), std::u32string_view(U"完")}) {
    if (q >= from + w.size() && ends_with_at(text, q, w)) {
      a = q - w.size();
      break;
    }
  }
  if (a == q) return std::nullopt;
  while (a > from && text[a - 1] == ' ') --a;
  if (a <= from) return std::nullopt;
  if (!out.empty() && out.back().span.end == a) return CountAnchor{out.back().span.start, out.back().date, true};
  // "会后三天内": from the meeting itself.
  if (ends_with_at(text, a, U"会") || ends_with_at(text, a, U"会议") || ends_with_at(text, a, U"今天")) {
    return std::nullopt;
  }
  if (events) {
    if (const EventHit hit = events->named_before(lower, from, a)) return CountAnchor{hit.start, hit.event->end_day()};
  }
  if (is_han(text[a - 1]) && !names_nothing(text[a - 1])) return CountAnchor{a, std::nullopt};
  return std::nullopt;
}

}  // namespace

std::vector<DuePhrase> find_due_dates(std::u32string_view text, std::u32string_view lower, Span s, Date base,
                                      const EventCalendar* events) {
  std::vector<DuePhrase> out;
  std::vector<Span> superseded;  // the dates of events counted from: "运动会（11月3号）…运动会前两天"
  std::vector<std::pair<const Event*, Span>> before_events;  // "验收之前": due by the event's own day
  const std::size_t end = std::min(s.end, text.size());
  const auto overlaps = [](Span a, Span b) { return a.start < b.end && b.start < a.end; };
  const auto count_from_event = [&](const EventHit& hit) {
    if (hit.event->defined.empty()) return;
    superseded.push_back(hit.event->defined);
    std::erase_if(out, [&](const DuePhrase& d) { return overlaps(d.span, hit.event->defined); });
  };
  // Only these start a day counted from an event: "前", "之前", "后", "当天", "那天", "before", "by"...
  static constexpr std::u32string_view kEventHeadChars = U"前之以后当那";
  static const CharSet kEventHeads{kEventHeadChars};
  // Outside Latin words and digits, what may start a date, a day counted from an event or one counted back from
  // the day just said (提前两天), in one look: most positions start none.
  static const CharSet kStarts{std::u32string(kEventHeadChars) + std::u32string(detail::kDateStarts) + U"提"};
  for (std::size_t i = s.start; i < end;) {
    const char32_t ci = lower[i];
    if (!is_latin(ci) && !is_digit(ci) && !kStarts.contains(ci)) {
      ++i;
      continue;
    }
    const bool may_count =
        kEventHeads.contains(ci) || ((ci == 'b' || ci == 'a' || ci == 'p' || ci == 'u' || ci == 't' || ci == 'i') &&
                                     i > s.start && !is_word_char(lower[i - 1]));
    // "提前两天" counts back from the day said before it.
    if (!may_count && ci != U'提' && !detail::may_start_day_or_time(text, lower, i)) {
      ++i;
      continue;
    }
    if (events && may_count && !events->empty()) {
      const std::size_t floor = out.empty() ? s.start : std::max(s.start, out.back().span.end);
      if (auto phrase = event_phrase_at(text, lower, floor, i, end, base, *events)) {
        if (phrase->hit && !out.empty() && phrase->phrase.span.start == i &&
            phrase->phrase.date == phrase->hit.event->date && weekday_before_event(lower, out.back(), i)) {
          // "by the Friday before the wedding": that weekday of the week the event falls in, or of the one before.
          DuePhrase& day = out.back();
          const int back = (cal::iso_weekday(phrase->phrase.date) - cal::iso_weekday(day.date) + 7) % 7;
          phrase->phrase.date = cal::add_days(phrase->phrase.date, back == 0 ? -7 : -back);
          phrase->phrase.span.start = day.span.start;
          out.pop_back();
        }
        if (phrase->hit) {
          count_from_event(phrase->hit);
          // "在验收之前 … 验收前一天给我一个清单": the day counted from the event is the nearer limit.
          const Event* e = phrase->hit.event;
          if (phrase->phrase.date == e->date) {
            before_events.push_back({e, phrase->phrase.span});
          } else {
            for (const auto& before : before_events) {
              if (before.first != e) continue;
              const Span said = before.second;
              std::erase_if(out,
                            [&](const DuePhrase& d) { return d.span.start == said.start && d.span.end == said.end; });
            }
          }
        }
        i = phrase->phrase.span.end;
        out.push_back(phrase->phrase);
        continue;
      }
    }
    if (events && !events->empty()) {
      const std::size_t floor = out.empty() ? s.start : std::max(s.start, out.back().span.end);
      if (auto phrase = count_before_event(text, lower, floor, i, end, *events)) {
        count_from_event(phrase->hit);
        i = phrase->phrase.span.end;
        out.push_back(phrase->phrase);
        continue;
      }
    }
    if (ci == U'提' && !out.empty() && out.back().usable && out.back().granularity == "day" && !out.back().start) {
      // "九月五号截止，提前两天给我": counted back from the day just said.
      if (const auto o = detail::ahead_offset_at(text, i, end)) {
        DuePhrase& day = out.back();
        day.date = detail::apply_offset(day.date, *o);
        day.span.end = i + o->length;
        day.deadline = true;
        day.event_day = false;
        day.usable = day.date.ok();
        i = day.span.end;
        continue;
      }
    }
    std::optional<detail::DateMatch> m = detail::chinese_date_at(text, i, end, base);
    if (!m && detail::may_start_english_date(lower, i)) m = detail::english_date_at(lower, i, end, base);
    if (!m) {
      // "一点半前弄好", "before 2pm": a time of day with no day is the meeting's own day.
      if (const auto clock = detail::clock_limit_at(text, lower, i, end)) {
        DuePhrase phrase{Span{i, i + clock->length}, base};
        phrase.deadline = true;
        phrase.usable = !routine_before(lower, s.start, i);
        out.push_back(phrase);
        i = phrase.span.end;
        continue;
      }
      ++i;
      continue;
    }
    if (std::any_of(superseded.begin(), superseded.end(), [&](Span d) {
          return overlaps(d, Span{i, i + m->length});
        })) {
      i += m->length;
      continue;
    }
    // "国庆假期（10月1日至7日）": the days in brackets explain the one named just before them.
    if (i > s.start && (text[i - 1] == U'（' || text[i - 1] == '(') && !out.empty()) {
      std::size_t b = i - 1;
      while (b > s.start && is_han(text[b - 1]) && i - b < 8) --b;
      if (out.back().span.end >= b && out.back().span.end < i) out.pop_back();
    }
    DuePhrase phrase{Span{i, i + m->length}, m->date, m->granularity, false};
    phrase.event_day = events && events->dates_event(phrase.span);
    // "收到后三个工作日内", "验收结束后5天内": counted from an event, not from the meeting's day.
    if (m->unit != 0) {
      if (const auto anchor = count_anchor(text, lower, s.start, i, events, out)) {
        if (anchor->previous) out.pop_back();
        phrase.span.start = anchor->start;
        detail::Offset o;
        o.count = m->count;
        o.unit = m->unit;
        if (anchor->date) {
          m->date = detail::apply_offset(*anchor->date, o);
          phrase.date = m->date;
        } else {
          m->vague = true;
        }
      }
    }
    const int year = static_cast<int>(m->date.year());
    phrase.vague = m->vague;
    phrase.usable = !m->vague && m->date.ok() && year >= 1 && year <= 9999;
    // Words that make it a limit: "在周五前", "by Friday". Look back over at most one space.
    for (std::size_t back = 1; back <= 14 && back <= i - s.start; ++back) {
      std::size_t from = i - back;
      const LexHit h = limit_before().match_at(lower, from);
      std::size_t gap = from + h.length;
      while (gap < i && lower[gap] == ' ') ++gap;
      // "by the twenty sixth": "by the" reaches into a day that starts with "the".
      if (h && (gap == i || (from + h.length > i && from + h.length <= phrase.span.end &&
                             starts_with_at(lower, i, U"the ") && !starts_with_at(lower, i, U"the end")))) {
        phrase.span.start = from;
        phrase.deadline = phrase.deadline || h.tag != 3 || before_event_on(lower, s.start, from);
        break;
      }
    }
    {
      // "10月1日至7日", "3月2日到5日": a span of days ends on its last.
      std::size_t p = phrase.span.end;
      if (p < end && (text[p] == U'至' || text[p] == U'到' || text[p] == '-' || text[p] == '~' || text[p] == U'～')) {
        if (const NumberAt n = number_at(text, p + 1);
            n && p + 1 + n.length < end && (text[p + 1 + n.length] == U'日' || text[p + 1 + n.length] == U'号')) {
          const Date last{phrase.date.year(), phrase.date.month(), std::chrono::day{static_cast<unsigned>(n.value)}};
          if (last.ok() && n.value > static_cast<int>(static_cast<unsigned>(phrase.date.day()))) {
            phrase.date = last;
            phrase.span.end = p + 2 + n.length;
          }
        }
      }
    }
    {
      // "运动会(11月3号)前两天", "国庆节前两天", "12月3号当天": a number of days counted from the date.
      std::size_t p = phrase.span.end;
      if (p < end && (text[p] == ')' || text[p] == U'）')) ++p;
      if (const auto o = detail::chinese_offset_at(text, p, end, false)) {
        phrase.date = detail::apply_offset(phrase.date, *o);
        phrase.span.end = p + o->length;
        phrase.deadline = true;
        const int y = static_cast<int>(phrase.date.year());
        phrase.usable = phrase.usable && y >= 1 && y <= 9999;
      }
    }
    // What may follow: a time of day ("早上9点", "下午3点半") and a limit ("前", "之前", "内").
    for (int guard = 0; guard < 4; ++guard) {
      std::size_t after = phrase.span.end;
      if (const std::size_t eod = end_of_day_after(lower, after, end)) {  // "周五 EOD 前"
        phrase.span.end = after + eod;
        continue;
      }
      while (after < end && lower[after] == ' ' && after + 1 < end && !is_latin(lower[after + 1])) ++after;
      if (const LexHit h = limit_after().match_at(text, after); h && after + h.length <= end) {
        phrase.span.end = after + h.length;
        phrase.deadline = phrase.deadline || h.tag == 1;
        if (h.tag == 1) break;
        continue;
      }
      // "tomorrow at the latest", "by Friday latest": a limit said after the day.
      {
        std::size_t q = after;
        if (q < end && lower[q] == ',') ++q;
        while (q < end && lower[q] == ' ') ++q;
        static const Lexicon latest{{U"at the latest", 1}, {U"latest", 1}, {U"at the very latest", 1}};
        if (const LexHit h = latest.match_at(lower, q); h && q + h.length <= end && q > phrase.span.end) {
          phrase.span.end = q + h.length;
          phrase.deadline = true;
          break;
        }
      }
      if (const std::size_t t = detail::english_time_after(lower, phrase.span.end, end)) {
        // "tomorrow by 5pm", "Friday before noon": the day's own time.
        const std::u32string_view said = lower.substr(phrase.span.end, t);
        phrase.deadline = phrase.deadline || said.find(U"by ") != std::u32string_view::npos ||
                          said.find(U"before ") != std::u32string_view::npos ||
                          said.find(U"until ") != std::u32string_view::npos;
        phrase.span.end += t;
        continue;
      }
      if (const NumberAt n = number_at(text, after);
          n && n.value <= 24 && after + n.length < end &&
          (text[after + n.length] == U'点' || text[after + n.length] == ':')) {
        std::size_t p = after + n.length + 1;
        if (p < end && text[p] == U'半')
          ++p;
        else if (const NumberAt m = arabic_number_at(text, p, 2); m && p + m.length <= end)
          p += m.length;
        if (p < end && text[p] == U'分') ++p;
        phrase.span.end = p;
        continue;
      }
      break;
    }
    // "每天下班前", "每周五", "every Friday": a routine, no one day to be due on.
    if (routine_before(lower, s.start, phrase.span.start)) phrase.usable = false;
    // "今天就到这", "that's all for today": the day the meeting ends, not a day anything is due.
    if (phrase.date == base && ends_meeting(lower, phrase.span, i, end)) phrase.usable = false;
    {
      std::size_t after = phrase.span.end;
      while (after < end && lower[after] == ' ') ++after;
      // "我今天就开始弄", "明天 先 开始": a word of manner between the day and the start.
      static const Lexicon manner{{U"就", 1}, {U"先", 1},   {U"再", 1},   {U"马上", 1}, {U"会", 1},
                                  {U"要", 1}, {U"正式", 1}, {U"可以", 1}, {U"能", 1}};
      if (const LexHit mw = manner.match_at(lower, after); mw && after + mw.length < end) {
        std::size_t q = after + mw.length;
        while (q < end && lower[q] == ' ') ++q;
        if (start_words().match_at(lower, q)) after = q;
      }
      const LexHit st = start_words().match_at(lower, after);
      // "我们组周五先碰一下": a first step on that day, not when the work is due.
      const bool first_step = after < end && lower[after] == U'先';
      phrase.start = ((st && st.tag == 1) || first_step) && !phrase.deadline;
      // "今天先不定": "for now, not" is no step at all.
      const bool holds_off = first_step && after + 1 < end && (lower[after + 1] == U'不' || lower[after + 1] == U'别');
      phrase.first_step = phrase.start && !(st && st.tag == 1) && !holds_off;
      // "start the security review today": a start said before its day.
      for (std::u32string_view w : {std::u32string_view(U"start "), std::u32string_view(U"begin ")}) {
        const std::size_t from = phrase.span.start > s.start + 40 ? phrase.span.start - 40 : s.start;
        const std::u32string_view before = lower.substr(from, phrase.span.start - from);
        if (!phrase.deadline && before.find(w) != std::u32string_view::npos &&
            before.find(U',') == std::u32string_view::npos) {
          phrase.start = true;
        }
      }
      // "starting Monday", "from Friday on"
      for (std::u32string_view w : {std::u32string_view(U"starting "), std::u32string_view(U"from ")}) {
        if (phrase.span.start >= s.start + w.size() && starts_with_at(lower, phrase.span.start - w.size(), w)) {
          phrase.start = true;
        }
      }
    }
    phrase.attributive = phrase.span.end < end && text[phrase.span.end] == U'的' && !phrase.deadline;
    // "today's figures" qualifies a noun; "in tomorrow's tutor time", "at Friday's meeting" says when.
    if (m->possessive && !phrase.deadline) {
      static const Lexicon when{{U"in ", 1}, {U"at ", 1}, {U"during ", 1}, {U"for ", 1}, {U"after ", 1}};
      bool said_when = false;
      for (std::size_t back = 3; back <= 7 && back <= phrase.span.start - s.start; ++back) {
        if (const LexHit h = when.match_at(lower, phrase.span.start - back); h && h.length == back) said_when = true;
      }
      phrase.attributive = !said_when;
    }
    // "今天的 action", "本周的周报": what the work is about, not when it is due.
    if (phrase.attributive && (phrase.granularity != "day" || phrase.date == base)) phrase.usable = false;
    phrase.handover = !phrase.deadline && !phrase.start && detail::hands_over(lower, phrase.span, Span{s.start, end});
    i = phrase.span.end;
    out.push_back(phrase);
  }
  return out;
}

std::optional<DuePhrase> own_cell_date(std::u32string_view text, const std::vector<DuePhrase>& phrases) {
  const auto cell_edge = [&](std::size_t p, int step) {
    while (p > 0 && p < text.size() && text[step < 0 ? p - 1 : p] == ' ') p += step;
    if (step < 0) return p == 0 || text[p - 1] == '|' || text[p - 1] == U'｜';
    return p >= text.size() || text[p] == '|' || text[p] == U'｜' || text[p] == '\n';
  };
  for (const DuePhrase& d : phrases) {
    if (d.usable && !d.start && cell_edge(d.span.start, -1) && cell_edge(d.span.end, 1)) return d;
  }
  return std::nullopt;
}

DuePhrase day_within_week(const std::vector<DuePhrase>& phrases, const DuePhrase& chosen) {
  if (chosen.granularity != "week") return chosen;
  const auto last = std::chrono::sys_days{chosen.date};
  for (const DuePhrase& p : phrases) {
    const auto d = std::chrono::sys_days{p.date};
    if (p.usable && !p.start && !p.attributive && p.granularity == "day" && d <= last &&
        d > last - std::chrono::days{7})
      return p;
  }
  return chosen;
}

DuePhrase limit_of_consequence(std::u32string_view lower, const std::vector<DuePhrase>& phrases,
                               const DuePhrase& chosen) {
  if (!chosen.deadline) return chosen;
  static const Lexicon so{{U"so", 1}, {U"所以", 2}, {U"因此", 2}};
  for (const DuePhrase& p : phrases) {
    if (p.span.start < chosen.span.end || !p.deadline || !p.usable || p.start) continue;
    for (std::size_t i = chosen.span.end; i < p.span.start; ++i) {
      const LexHit h = so.match_at(lower, i);
      if (!h) continue;
      // "so" as a word of its own, not "also" or "so far".
      if (h.tag == 1 &&
          ((i > 0 && is_word_char(lower[i - 1])) ||
           (i + 2 < lower.size() && (is_word_char(lower[i + 2]) || starts_with_at(lower, i + 3, U"far")))))
        continue;
      return p;
    }
    break;
  }
  return chosen;
}

std::optional<DuePhrase> pick_due_date(const std::vector<DuePhrase>& phrases) {
  for (const DuePhrase& p : phrases) {
    if (p.deadline && p.usable && !p.start) return day_within_week(phrases, p);
  }
  // "今天的记录整理一下 明天发群里": a day that qualifies a noun yields to one that says when.
  for (auto it = phrases.begin(); it != phrases.end(); ++it) {
    const DuePhrase& p = *it;
    if (!p.usable || p.start || p.attributive) continue;
    // "今天写埋点的文档，明天给数据组": a later day that hands the work on is when it is due.
    if (!p.handover) {
      for (auto later = std::next(it); later != phrases.end(); ++later) {
        if (later->handover && later->usable && !later->attributive &&
            std::chrono::sys_days{later->date} > std::chrono::sys_days{p.date})
          return *later;
      }
    }
    return day_within_week(phrases, p);
  }
  for (const DuePhrase& p : phrases) {
    if (p.usable && !p.start) return p;
  }
  // "请冯老师明天先跟家长当面沟通": with no other day, the step it names first is the work to do by then.
  for (const DuePhrase& p : phrases) {
    if (p.usable && p.first_step && !p.attributive) return p;
  }
  return std::nullopt;
}

}  // namespace tessaly::analysis
