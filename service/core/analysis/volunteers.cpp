#include "analysis/volunteers.hpp"

#include "analysis/lexicon.hpp"
#include "analysis/owner_words.hpp"

namespace tessaly::analysis {
namespace {

constexpr std::size_t kOfferReach = 16;  // a volunteer says so at once; further on a turn says something else

// What follows 谁 when it stands for the one who is to do the work.
const Lexicon& work_after_who() {
  // clang-format off
  static const Lexicon lex{
      {U"顺便", 1}, {U"顺手", 1}, {U"把", 1}, {U"帮", 1}, {U"有时间", 1}, {U"方便", 1}, {U"愿意", 1}, {U"抽空", 1},
      {U"跟", 1}, {U"先", 1}, {U"去", 1}, {U"来", 1}, {U"能", 1}, {U"可以", 1}, {U"负责", 1}, {U"有空", 1},
      {U"接", 1}, {U"领", 1},
  };
  // clang-format on
  return lex;
}

}  // namespace

bool asks_anyone(const Doc& doc, Span sentence) {
  for (std::size_t i = sentence.start; i < sentence.end; ++i) {
    if (doc.text[i] != U'谁') continue;
    std::size_t p = i + 1;
    while (p < sentence.end && is_space(doc.text[p])) ++p;
    if (const LexHit h = work_after_who().match_at(doc.lower, p); h && p + h.length < sentence.end) return true;
  }
  return false;
}

bool offers_to_take(const Doc& doc, Span turn) {
  std::size_t p = turn.start;
  while (p < turn.end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
  const std::size_t end = std::min(turn.end, p + kOfferReach);
  for (std::size_t i = p; i < end; ++i) {
    if (doc.text[i] != U'我') continue;
    if (const LexHit h = owner_words::first_person().match_at(doc.lower, i); h && h.tag == 1 && i + h.length <= end)
      return true;
  }
  return false;
}

}  // namespace tessaly::analysis
