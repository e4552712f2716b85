/*
 * Recognises short phrases that show who will do a piece of work, along with polite asides that
 * can be stepped over and replies that point back at something already said. Matching is by word
 * lists at a given offset, and the English entries are in lower case, so the text has to be
 * lowered first. The functions keep no state between calls and stand alone, except that
 * skip_set_off_aside relies on english_aside_length.
 */
#include "analysis/english_owners.hpp"

#include "analysis/chars.hpp"
#include "analysis/lexicon.hpp"

namespace tessaly::analysis {

// Returns the length from i through the "-ing" verb, or 0: "i'm preparing the deck" gives 13. A
// listed verb is refused only if the entry covers it to its end, so "i'm running late" gives 0
// while "i'm running the demo" is still a plan.
std::size_t first_person_plan_length(std::u32string_view lower, std::size_t i, std::size_t end) {
  if (i >= end || lower[i] != 'i' || (i > 0 && is_latin(lower[i - 1]))) return 0;
  std::size_t p = 0;
  for (std::u32string_view form : {U"i'm ", U"i am ", U"im "}) {
    if (lower.substr(i, form.size()) == form) p = i + form.size();
  }
  if (!p || p >= end) return 0;
  std::size_t q = p;
  while (q < end && is_latin(lower[q])) ++q;
  const std::u32string_view verb = lower.substr(p, q - p);
  if (verb.size() < 5 || !verb.ends_with(U"ing")) return 0;
  // clang-format off
  static const Lexicon not_doing{
      {U"thinking", 1}, {U"wondering", 1}, {U"hoping", 1}, {U"guessing", 1}, {U"assuming", 1}, {U"saying", 1},
      {U"feeling", 1}, {U"struggling", 1}, {U"waiting", 1}, {U"getting", 1}, {U"going", 1}, {U"trying", 1},
      {U"seeing", 1}, {U"being", 1}, {U"having", 1}, {U"leaving", 1}, {U"missing", 1}, {U"expecting", 1},
      {U"nothing", 1}, {U"something", 1}, {U"everything", 1}, {U"anything", 1}, {U"suggesting", 1},
      {U"asking", 1}, {U"worrying", 1}, {U"losing", 1}, {U"running late", 1}, {U"joking", 1}, {U"kidding", 1},
  };
  // clang-format on
  if (const LexHit h = not_doing.match_at(lower, p); h && p + h.length >= q) return 0;
  return q - i;
}

std::size_t english_aside_length(std::u32string_view lower, std::size_t i) {
  // clang-format off
  static const Lexicon asides{
      {U"if time allows", 1}, {U"time permitting", 1}, {U"if there's time", 1}, {U"if there is time", 1},
      {U"if you have time", 1}, {U"if you get time", 1}, {U"if you get a chance", 1}, {U"if you have a chance", 1},
      {U"when you get a chance", 1}, {U"when you have a chance", 1}, {U"when you get a moment", 1},
      {U"when you have a moment", 1}, {U"if possible", 1}, {U"when possible", 1}, {U"where possible", 1},
      {U"if you can", 1}, {U"no rush", 1}, {U"as discussed", 1}, {U"as agreed", 1},
  };
  // clang-format on
  return asides.match_at(lower, i).length;
}

// Returns the position after the closing comma, or at unchanged if there is no aside with a comma
// on both sides. In "please, if possible, send" an at of 6 becomes 20, the space before "send".
std::size_t skip_set_off_aside(std::u32string_view lower, std::size_t at, std::size_t end) {
  if (at >= end || lower[at] != ',') return at;
  std::size_t p = at + 1;
  while (p < end && lower[p] == ' ') ++p;
  const std::size_t aside = english_aside_length(lower, p);
  if (!aside || p + aside >= end || lower[p + aside] != ',') return at;
  return p + aside + 1;
}

bool wants_it_done(std::u32string_view lower, std::size_t i, std::size_t end) {
  while (i < end && lower[i] == ' ') ++i;
  static const Lexicon wanting{{U"want", 1}, {U"wants", 1}, {U"expect", 1}, {U"be expecting", 1}, {U"ask for", 1}};
  const LexHit h = wanting.match_at(lower, i);
  // "will want to check the figures" is their own work.
  return h && !(i + h.length + 4 <= end && lower.substr(i + h.length, 4) == U" to ");
}

// A listed pointer anywhere in the reply is enough; otherwise a reply of at most six words is
// taken to refer back, which includes an empty one.
bool refers_back(std::u32string_view lower, Span reply) {
  static const Lexicon pointers{{U"it", 1},   {U"that", 1}, {U"this", 1}, {U"them", 1}, {U"those", 1},
                                {U"这个", 1}, {U"那个", 1}, {U"这事", 1}, {U"那事", 1}, {U"它", 1}};
  if (pointers.find(lower, reply)) return true;
  std::size_t words = 0;
  for (std::size_t i = reply.start; i < reply.end; ++i) {
    // Each Han character counts as a word, as Chinese has no spaces to split on: 明天发给你 counts
    // five, and "ok, will do" three.
    const bool starts = !is_space(lower[i]) && (i == reply.start || is_space(lower[i - 1]) || is_han(lower[i]));
    if (starts && !is_punct(lower[i])) ++words;
  }
  return words <= 6;
}

}  // namespace tessaly::analysis
