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
    i = phrase.span.end;
    out.push_back(phrase);
  }
  return out;
}

std::optional<DuePhrase> pick_due_date(const std::vector<DuePhrase>& phrases) {
  for (const DuePhrase& p : phrases) {
    if (p.deadline) return p;
  }
  if (phrases.empty()) return std::nullopt;
  return phrases.front();
}

}  // namespace tessaly::analysis
