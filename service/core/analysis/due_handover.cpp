// The day work is handed on ("明天给数据组", "明天早上发到群里", "and transfer tomorrow"): after a day spent
// on it ("今天写…"), the day it reaches the one waiting for it is when it is due.
#include "analysis/due_dates.hpp"
#include "analysis/lexicon.hpp"

namespace tessaly::analysis::detail {

bool hands_over(std::u32string_view lower, Span phrase, Span s) {
  // clang-format off
  static const Lexicon zh{
      {U"给", 1}, {U"交", 1}, {U"发", 1}, {U"提交", 1}, {U"提测", 1}, {U"报", 1}, {U"回", 1}, {U"上交", 1},
      {U"送", 1}, {U"转", 1}, {U"传", 1}, {U"递", 1},
  };
  static const Lexicon en{
      {U"send", 1}, {U"transfer", 1}, {U"hand", 1}, {U"submit", 1}, {U"deliver", 1}, {U"share", 1}, {U"email", 1},
      {U"pass", 1}, {U"return", 1},
  };
  // clang-format on
  std::size_t p = phrase.end;
  while (p < s.end && lower[p] == ' ') ++p;
  if (const LexHit h = zh.match_at(lower, p); h && p + h.length <= s.end) return true;
  // "… and transfer tomorrow", "send it over tomorrow": the verb a few words before the day, in one clause.
  const std::size_t from = phrase.start > s.start + 24 ? phrase.start - 24 : s.start;
  for (std::size_t i = phrase.start; i > from; --i) {
    const char32_t c = lower[i - 1];
    if (c == ',' || c == '.' || c == ';' || c == U'，' || c == U'。') return false;
    if (is_latin(c) && (i - 1 == s.start || !is_word_char(lower[i - 2]))) {
      const LexHit h = en.match_at(lower, i - 1);
      const std::size_t stop = i - 1 + h.length;
      if (h && stop <= phrase.start && (stop == lower.size() || !is_latin(lower[stop]))) return true;
    }
  }
  return false;
}

}  // namespace tessaly::analysis::detail
