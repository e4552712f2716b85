#include "analysis/spoken_verbs.hpp"

#include <string_view>

#include "analysis/lexicon.hpp"

namespace tessaly::analysis {
namespace {

using spoken_verb_chars::towards_verbs;
using spoken_verb_chars::verbs;

// Where the thing goes: "交到", "报给".
constexpr std::u32string_view kTowards = U"到给";
// What becomes of it: "清掉", "收齐", "贴好", "收回来".
constexpr std::u32string_view kResults = U"掉齐好";
// "补上", "续上", "带上": 上 after these says the thing is added, not where it goes ("看上去").
constexpr std::u32string_view kAddingVerbs = U"补续带贴填写交";

bool one_of(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

bool at(const Doc& doc, std::size_t i, std::size_t end, std::u32string_view word) {
  return i + word.size() <= end && std::u32string_view(doc.text).substr(i, word.size()) == word;
}

// "could someone tidy the shared drive", "can you uh sort the rota": the word after a spoken request is its
// verb, whether or not the list knows it.
std::size_t asked_verb_at(const Doc& doc, std::size_t i, std::size_t end) {
  static const Lexicon asks{{U"can you", 1},     {U"could you", 1},     {U"would you", 1},    {U"will you", 1},
                            {U"can someone", 1}, {U"could someone", 1}, {U"can somebody", 1}, {U"could somebody", 1},
                            {U"can anyone", 1},  {U"could anyone", 1}};
  static const Lexicon skip{{U"please", 1}, {U"also", 1}, {U"just", 1}, {U"maybe", 1}, {U"quickly", 1}};
  static const Lexicon no_verb{{U"be", 1},    {U"not", 1},  {U"tell", 1},    {U"remind", 1}, {U"see", 1},
                               {U"think", 1}, {U"hear", 1}, {U"believe", 1}, {U"imagine", 1}};
  if (i > 0 && is_word_char(doc.lower[i - 1])) return 0;
  const LexHit h = asks.match_at(doc.lower, i);
  if (!h) return 0;
  std::size_t p = i + h.length;
  for (int guard = 0; guard < 4; ++guard) {
    std::size_t q = p;
    while (q < end && doc.lower[q] == ' ') ++q;
    const LexHit s = skip.match_at(doc.lower, q);
    if (!s) {
      p = q;
      break;
    }
    p = q + s.length;
  }
  std::size_t q = p;
  while (q < end && is_latin(doc.lower[q])) ++q;
  if (q == p || q > end || no_verb.match_at(doc.lower, p).length == q - p) return 0;
  return q - i;
}

}  // namespace

std::size_t spoken_verb_from(const Doc& doc, std::size_t i, std::size_t end) {
  if (i + 1 >= end) return 0;
  if (is_latin(doc.text[i])) return asked_verb_at(doc, i, end);
  const char32_t v = doc.text[i];
  const char32_t next = doc.text[i + 1];
  // "收到", "看到", "得到" say what happened: only verbs that move a thing somewhere take 到 or 给 here.
  if (towards_verbs().contains(v) && one_of(kTowards, next)) return 2;
  if (!verbs().contains(v)) return 0;
  if (one_of(kResults, next) || (next == U'上' && one_of(kAddingVerbs, v))) return 2;
  for (std::u32string_view tail : {U"一下", U"一遍", U"一趟", U"一轮", U"回来", U"上来", U"出来"}) {
    if (at(doc, i + 1, end, tail)) return 1 + tail.size();
  }
  return 0;
}

}  // namespace tessaly::analysis
