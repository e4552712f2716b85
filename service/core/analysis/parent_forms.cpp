/*
 * Splits a name such as "一诺妈妈" into the child's part and the two-character parent word that closes
 * it. child_of does the split and the checks; parent_form only asks whether a child was found.
 */
#include "analysis/parent_forms.hpp"

#include <algorithm>

#include "analysis/char_set.hpp"
#include "analysis/chars.hpp"
#include "analysis/lexicon.hpp"

namespace tessaly::analysis {
namespace {

const Lexicon& parent_words() {
  static const Lexicon lex{{U"妈妈", 1}, {U"爸爸", 1}, {U"奶奶", 1}, {U"爷爷", 1},
                           {U"外婆", 1}, {U"姥姥", 1}, {U"外公", 1}, {U"姥爷", 1}};
  return lex;
}

// "我妈妈", "你们的爸爸", "各位家长的妈妈": words no child is called by.
bool not_a_child(std::u32string_view child) {
  static const CharSet kFunction{U"的了是在和与也都就不没这那个们吗呢吧啊把被让给对从到你您他她我各每位请由"};
  // One character outside Han is enough to refuse: "Tom妈妈" gives no child.
  return std::any_of(child.begin(), child.end(), [](char32_t c) { return kFunction.contains(c) || !is_han(c); });
}

}  // namespace

std::size_t parent_word_length(std::u32string_view text, std::size_t i) {
  return i < text.size() ? parent_words().match_at(text, i).length : 0;
}

std::u32string_view child_of(std::u32string_view name) {
  // One to four characters and the two of the parent word; the lower bound also keeps size() - 2
  // from wrapping.
  if (name.size() < 3 || name.size() > 6) return {};
  const std::size_t cut = name.size() - 2;
  if (parent_word_length(name, cut) != 2) return {};
  const std::u32string_view child = name.substr(0, cut);
  return not_a_child(child) ? std::u32string_view() : child;
}

bool parent_form(std::u32string_view name) { return !child_of(name).empty(); }

}  // namespace tessaly::analysis
