#include "analysis/corrections.hpp"

#include <algorithm>

#include "analysis/disfluencies.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/owners.hpp"

namespace tessaly::analysis {
namespace {

// Words that withdraw what was just said. "No" alone stays out: "no problem".
const Lexicon& withdrawals() {
  // clang-format off
  static const Lexicon lex{
      {U"不对", 1}, {U"哦不对", 1}, {U"啊不对", 1}, {U"噢不对", 1}, {U"不对不对", 1}, {U"不是不是", 1}, {U"哦不是", 1},
      {U"说错了", 1}, {U"我说错了", 1}, {U"口误", 1}, {U"sorry", 1}, {U"no wait", 1}, {U"oh no wait", 1}, {U"oh wait", 1},
      {U"wait no", 1}, {U"no sorry", 1}, {U"sorry no", 1}, {U"i mean", 1}, {U"i meant", 1}, {U"or rather", 1},
      {U"make that", 1}, {U"scratch that", 1}, {U"actually no", 1}, {U"no no", 1}, {U"correction", 1},
  };
  // clang-format on
  return lex;
}

// Only pauses and marks between from and to: the two are said one after the other.
bool adjacent(const Doc& doc, std::size_t from, std::size_t to) {
  if (from > to) return false;
  for (std::size_t i = from; i < to; ++i) {
    if (is_line_break(doc.text[i]) || is_han(doc.text[i]) || is_word_char(doc.text[i])) return false;
  }
  return true;
}

// A person's name or a unit's, filling the token: "小王", "Maya", "设备科".
bool names_someone(const Doc& doc, Span t, const NameBook& names) {
  const std::u32string_view word = std::u32string_view(doc.text).substr(t.start, t.size());
  return name_at(doc.text, t.start, names) == t.size() || title_form(word) ||
         unit_name_length(doc.text, t.start) == t.size();
}

// A name opening the token: "小李你来" starts with 小李.
bool opens_with_someone(const Doc& doc, Span t, const NameBook& names) {
  if (name_at(doc.text, t.start, names) != 0 || unit_name_length(doc.text, t.start) != 0) return true;
  for (std::size_t len = 2; len <= 3 && len <= t.size(); ++len) {
    if (title_form(std::u32string_view(doc.text).substr(t.start, len))) return true;
  }
  return false;
}

}  // namespace

bool opens_with_withdrawal(const Doc& doc, Span s) {
  // Said first in a turn, "wait" and "actually" take back too.
  static const Lexicon openings{{U"actually wait", 1}, {U"actually no", 1}, {U"wait", 1},
                                {U"hang on", 1},       {U"等一下", 1},      {U"等等", 1}};
  std::size_t p = s.start;
  while (p < s.end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
  const LexHit h = openings.match_at(doc.lower, p);
  const LexHit w = withdrawals().match_at(doc.lower, p);
  const std::size_t length = std::max(h.length, w.length);
  if (length == 0 || p + length > s.end) return false;
  const std::size_t after = p + length;
  return after == s.end || !(is_word_char(doc.text[after]) && is_word_char(doc.text[after - 1]));
}

void find_taken_back(const Doc& doc, Span s, Date base, const NameBook& names, std::vector<Span>& out) {
  std::vector<SpokenToken> tokens;
  std::vector<DuePhrase> dates;
  bool read = false;  // tokens and dates, only once a withdrawal is heard
  const Lexicon& taken_back = withdrawals();
  for (std::size_t i = s.start; i < s.end; ++i) {
    const LexHit h = taken_back.match_at(doc.lower, i);
    if (!h || i + h.length > s.end) continue;
    const Span said{i, i + h.length};
    // The withdrawal is words of its own: "不对劲" and "对不对" are none.
    const bool han = is_han(doc.text[i]);
    const auto part_of_word = [&](std::size_t p) { return han ? is_han(doc.text[p]) : is_word_char(doc.text[p]); };
    if ((i > s.start && part_of_word(i - 1)) || (said.end < s.end && part_of_word(said.end))) continue;
    if (!read) {
      tokens = spoken_tokens(doc, s);
      dates = find_due_dates(doc.text, doc.lower, s, base);
      read = true;
    }
    // Two days: the one before gives way ("周一 不对 下周二之前", "by wednesday no wait thursday").
    const DuePhrase* before = nullptr;
    const DuePhrase* after = nullptr;
    for (const DuePhrase& d : dates) {
      if (d.span.end <= said.start && adjacent(doc, d.span.end, said.start)) before = &d;
      if (!after && d.span.start >= said.end && adjacent(doc, said.end, d.span.start)) after = &d;
    }
    if (before && after) {
      out.push_back(Span{before->span.start, said.end});
      i = said.end - 1;
      continue;
    }
    // Two people: "小王 不对 小李你来".
    const SpokenToken* prev = nullptr;
    const SpokenToken* next = nullptr;
    for (const SpokenToken& t : tokens) {
      if (t.span.end <= said.start) prev = &t;
      if (!next && t.span.start >= said.end) next = &t;
    }
    if (prev && next && adjacent(doc, prev->span.end, said.start) && adjacent(doc, said.end, next->span.start) &&
        names_someone(doc, prev->span, names) && opens_with_someone(doc, next->span, names)) {
      out.push_back(Span{prev->span.start, said.end});
    }
    i = said.end - 1;
  }
}

}  // namespace tessaly::analysis
