#include "analysis/due_dates.hpp"

#include "analysis/lexicon.hpp"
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

}  // namespace

std::vector<DuePhrase> find_due_dates(std::u32string_view text, std::u32string_view lower, Span s, Date base) {
  std::vector<DuePhrase> out;
  const std::size_t end = std::min(s.end, text.size());
  for (std::size_t i = s.start; i < end;) {
    std::optional<detail::DateMatch> m = detail::chinese_date_at(text, i, end, base);
    if (!m && (is_latin(lower[i]) || is_digit(lower[i]))) m = detail::english_date_at(lower, i, end, base);
    if (!m) {
      ++i;
      continue;
    }
    DuePhrase phrase{Span{i, i + m->length}, m->date, m->granularity, false};
    const int year = static_cast<int>(m->date.year());
    phrase.vague = m->vague;
    phrase.usable = !m->vague && m->date.ok() && year >= 1 && year <= 9999;
    // Words that make it a limit: "在周五前", "by Friday". Look back over at most one space.
    for (std::size_t back = 1; back <= 14 && back <= i - s.start; ++back) {
      std::size_t from = i - back;
      const LexHit h = limit_before().match_at(lower, from);
      std::size_t gap = from + h.length;
      while (gap < i && lower[gap] == ' ') ++gap;
      if (h && gap == i) {
        phrase.span.start = from;
        phrase.deadline = phrase.deadline || h.tag != 3;
        break;
      }
    }
    // What may follow: a time of day ("早上9点", "下午3点半") and a limit ("前", "之前", "内").
    for (int guard = 0; guard < 4; ++guard) {
      std::size_t after = phrase.span.end;
      while (after < end && lower[after] == ' ' && after + 1 < end && !is_latin(lower[after + 1])) ++after;
      if (const LexHit h = limit_after().match_at(text, after); h && after + h.length <= end) {
        phrase.span.end = after + h.length;
        phrase.deadline = phrase.deadline || h.tag == 1;
        if (h.tag == 1) break;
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
    if (phrase.span.start > s.start && text[phrase.span.start - 1] == U'每') phrase.usable = false;
    for (std::u32string_view w :
         {std::u32string_view(U"每天"), std::u32string_view(U"每周"), std::u32string_view(U"每月"),
          std::u32string_view(U"每晚"), std::u32string_view(U"every "), std::u32string_view(U"每个")}) {
      if (phrase.span.start >= s.start + w.size() && starts_with_at(lower, phrase.span.start - w.size(), w)) {
        phrase.usable = false;
      }
    }
    {
      // "运动会(11月3号)前两天": a number of days counted from the date.
      std::size_t p = phrase.span.end;
      if (p < end && (text[p] == ')' || text[p] == U'）')) ++p;
      const bool before = starts_with_at(text, p, U"前") || starts_with_at(text, p, U"之前");
      const bool later = starts_with_at(text, p, U"后") || starts_with_at(text, p, U"之后");
      if (before || later) {
        std::size_t q = p + (text[p] == U'之' ? 2 : 1);
        if (const NumberAt n = number_at(text, q); n && n.value > 0 && n.value <= 60 && q + n.length < end &&
                                                   (text[q + n.length] == U'天' || text[q + n.length] == U'日')) {
          phrase.date = Date{std::chrono::sys_days{phrase.date} + std::chrono::days{before ? -n.value : n.value}};
          phrase.span.end = q + n.length + 1;
          phrase.deadline = true;
          const int y = static_cast<int>(phrase.date.year());
          phrase.usable = phrase.usable && y >= 1 && y <= 9999;
        }
      }
    }
    {
      std::size_t after = phrase.span.end;
      while (after < end && lower[after] == ' ') ++after;
      const LexHit st = start_words().match_at(lower, after);
      phrase.start = st && st.tag == 1 && !phrase.deadline;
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
    i = phrase.span.end;
    out.push_back(phrase);
  }
  return out;
}

std::optional<DuePhrase> pick_due_date(const std::vector<DuePhrase>& phrases) {
  for (const DuePhrase& p : phrases) {
    if (p.deadline && p.usable && !p.start) return p;
  }
  for (const DuePhrase& p : phrases) {
    if (p.usable && !p.start) return p;
  }
  return std::nullopt;
}

}  // namespace tessaly::analysis
