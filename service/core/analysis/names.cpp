#include "analysis/names.hpp"

#include <algorithm>
#include <bitset>

#include "analysis/chars.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/name_words.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

using name_words::after_name;
using name_words::common_words;
using name_words::kCompoundSurnames;
using name_words::kNotInGivenName;
using name_words::kSurnames;
using name_words::title_words;
using name_words::unit_suffixes;

// Looked up for every character of a meeting, so a table rather than a search.
bool is_surname_char(char32_t c) {
  static const std::bitset<0x10000> table = [] {
    std::bitset<0x10000> t;
    for (char32_t s : kSurnames) t.set(s);
    return t;
  }();
  return c < 0x10000 && table.test(c);
}

// Asked of every given-name character of every candidate name: a table rather than a search of the list.
bool not_in_given_name(char32_t c) {
  static const std::bitset<0x10000> table = [] {
    std::bitset<0x10000> t;
    for (char32_t n : kNotInGivenName) {
      if (n < 0x10000) t.set(n);
    }
    return t;
  }();
  return c < 0x10000 ? table.test(c) : kNotInGivenName.find(c) != std::u32string_view::npos;
}

std::size_t surname_length(std::u32string_view name) {
  static constexpr std::u32string_view kCompoundStarts = U"欧司上诸东皇尉公慕令";
  if (name.empty()) return 0;
  if (kCompoundStarts.find(name[0]) == std::u32string_view::npos) return is_surname_char(name[0]) ? 1 : 0;
  for (std::u32string_view compound : kCompoundSurnames) {
    if (name.substr(0, compound.size()) == compound) return compound.size();
  }
  return !name.empty() && is_surname_char(name[0]) ? 1 : 0;
}

bool all_han(std::u32string_view s) { return std::all_of(s.begin(), s.end(), is_han); }

bool followed_like_subject(std::u32string_view text, std::size_t after) {
  if (after >= text.size()) return true;
  const char32_t c = text[after];
  if (is_space(c) || is_punct(c) || is_digit(c) || c == '@') return true;
  if (after_name().match_at(text, after)) return true;
  const LexHit v = words::action_cues().match_at(text, after);
  return v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb);
}

}  // namespace

bool may_start_name(char32_t c) {
  static constexpr std::u32string_view kCompoundStarts = U"欧司上诸东皇尉公慕令";
  return is_surname_char(c) || kCompoundStarts.find(c) != std::u32string_view::npos;
}

std::size_t unit_name_length(std::u32string_view text, std::size_t i) {
  // 设备科, 人事部, 数学组, 信息中心: two to four characters before a unit word, none of them a function word.
  static constexpr std::u32string_view kNotInUnit =
      U"的了和与是在这那各每全内外本该一个们把被给让请由将也都就还要好用难到此会";
  for (std::size_t len = 2; len <= 4 && i + len < text.size(); ++len) {
    const char32_t c = text[i + len - 1];
    if (!is_han(c) || kNotInUnit.find(c) != std::u32string_view::npos) break;
    if (len == 2 && std::u32string_view(U"小本全各").find(text[i]) != std::u32string_view::npos) break;
    if (const LexHit s = unit_suffixes().match_at(text, i + len)) {
      if (!common_words().match_at(text, i)) return len + s.length;
    }
  }
  return 0;
}

bool plausible_han_name(std::u32string_view name) {
  if (name.size() < 2 || name.size() > 5) return false;
  // Cheap tests first: every name starts with a surname, 小, 老 or a compound surname.
  const char32_t first = name[0];
  if (!is_surname_char(first) && first != U'小' && first != U'老' && surname_length(name) == 0) return false;
  if (!all_han(name)) return false;
  if (common_words().match_at(name, 0) || words::heading_words().contains(name)) return false;
  // 小王, 老李
  if (name.size() == 2 && (name[0] == U'小' || name[0] == U'老') && is_surname_char(name[1])) return true;
  const std::size_t sur = surname_length(name);
  if (sur == 0) return false;
  const std::u32string_view rest = name.substr(sur);
  if (!rest.empty() && title_words().match_at(rest, 0).length == rest.size()) return true;  // 王总, 李经理
  if (rest.empty() || rest.size() > 2 || name.size() > 4) return false;
  // 张三, 李四, 王五: the stand-in names of templates and examples (周五 and 周三 are common words above).
  if (rest.size() == 1 && std::u32string_view(U"三四五六七").find(rest[0]) != std::u32string_view::npos) return true;
  return std::none_of(rest.begin(), rest.end(), not_in_given_name);
}

bool plausible_latin_name(std::u32string_view name) {
  if (name.empty() || name.size() > 20) return false;
  // clang-format off
  static const Lexicon not_names{
      {U"i", 1}, {U"we", 1}, {U"you", 1}, {U"he", 1}, {U"she", 1}, {U"they", 1}, {U"it", 1}, {U"the", 1},
      {U"this", 1}, {U"that", 1}, {U"these", 1}, {U"those", 1}, {U"someone", 1}, {U"everyone", 1}, {U"team", 1},
      {U"please", 1}, {U"also", 1}, {U"then", 1}, {U"and", 1}, {U"so", 1}, {U"ok", 1}, {U"okay", 1}, {U"todo", 1},
      {U"let", 1}, {U"let's", 1}, {U"maybe", 1}, {U"if", 1}, {U"all", 1}, {U"next", 1}, {U"by", 1}, {U"on", 1},
      {U"in", 1}, {U"for", 1}, {U"a", 1}, {U"an", 1}, {U"yes", 1}, {U"no", 1}, {U"good", 1}, {U"great", 1},
      {U"thanks", 1}, {U"sure", 1}, {U"what", 1}, {U"who", 1}, {U"when", 1}, {U"why", 1}, {U"how", 1}, {U"can", 1},
      {U"could", 1}, {U"would", 1}, {U"will", 1}, {U"there", 1}, {U"here", 1}, {U"our", 1}, {U"my", 1}, {U"your", 1},
      {U"its", 1}, {U"one", 1}, {U"monday", 1}, {U"tuesday", 1}, {U"wednesday", 1}, {U"thursday", 1}, {U"friday", 1},
      {U"saturday", 1}, {U"january", 1}, {U"february", 1}, {U"march", 1}, {U"april", 1}, {U"may", 1}, {U"june", 1},
      {U"july", 1}, {U"august", 1}, {U"september", 1}, {U"october", 1}, {U"november", 1}, {U"december", 1}, {U"sunday", 1}, {U"today", 1}, {U"tomorrow", 1}, {U"action", 1}, {U"owner", 1},
  };
  // clang-format on
  std::size_t i = 0;
  int word_count = 0;
  while (i < name.size()) {
    if (!is_upper(name[i])) return false;
    std::size_t j = i + 1;
    while (j < name.size() && (is_latin(name[j]) || name[j] == '-' || name[j] == '.')) ++j;
    std::u32string lower;
    for (std::size_t k = i; k < j; ++k) lower.push_back(to_lower(name[k]));
    if (word_count == 0 && not_names.contains(lower)) return false;
    ++word_count;
    if (j == name.size()) break;
    if (name[j] != ' ' || word_count == 3) return false;
    i = j + 1;
  }
  return word_count >= 1;
}

bool mixed_name(std::u32string_view name) {
  const std::size_t space = name.find(U' ');
  if (space == std::u32string_view::npos || space < 2 || name.size() - space - 1 > 2 || name.size() - space - 1 < 1) {
    return false;
  }
  return plausible_latin_name(name.substr(0, space)) && is_surname_char(name[space + 1]) && is_han(name.back());
}

bool plausible_speaker(std::u32string_view name, bool seen_repeatedly) {
  if (name.empty() || name.size() > 20) return false;
  std::u32string lower(name);
  for (char32_t& c : lower) c = to_lower(c);
  if (words::heading_words().contains(lower) || words::list_headers().contains(lower)) return false;
  if (words::priorities().match_at(lower, 0).length == lower.size()) return false;  // "Urgent:", "紧急："
  if (words::speaker_roles().contains(lower)) return true;
  // "发言人3", "说话人 2", "Speaker 1": a role numbered by the transcript.
  std::size_t cut = lower.size();
  while (cut > 0 && (is_digit(lower[cut - 1]) || lower[cut - 1] == ' ')) --cut;
  if (cut < lower.size() && cut > 0 && words::speaker_roles().contains(std::u32string_view(lower).substr(0, cut))) {
    return true;
  }
  if (plausible_latin_name(name)) return true;
  if (plausible_han_name(name)) return true;
  if (mixed_name(name)) return true;  // "Anna 黄", "Ray 刘"
  // A short Han name that opens several turns is a speaker even with a rare surname or a nickname.
  return seen_repeatedly && name.size() >= 2 && name.size() <= 4 && all_han(name) && !common_words().match_at(name, 0);
}

void NameBook::add(std::u32string_view name) {
  if (name.empty() || name.size() > 20) return;
  names_.emplace(name);
  longest_ = std::max(longest_, name.size());
  firsts_[(name.front() % kFilterBits) / 64] |= std::uint64_t{1} << (name.front() % 64);
  lasts_[(name.back() % kFilterBits) / 64] |= std::uint64_t{1} << (name.back() % 64);
  lengths_ |= std::uint32_t{1} << name.size();
}

std::size_t NameBook::known_at(std::u32string_view text, std::size_t i) const {
  if (i >= text.size() || !in(firsts_, text[i])) return 0;
  for (std::size_t len = std::min(longest_, text.size() - i); len > 0; --len) {
    if (!((lengths_ >> len) & 1)) continue;
    const std::u32string_view n = text.substr(i, len);
    if (!names_.contains(n)) continue;
    // A Latin name must end on a word boundary ("Tom" is not in "Tomorrow").
    const std::size_t after = i + len;
    if (is_latin(n.back()) && after < text.size() && is_word_char(text[after])) continue;
    if (is_latin(n.front()) && i > 0 && is_word_char(text[i - 1])) continue;
    return len;
  }
  return 0;
}

std::size_t NameBook::known_ending_at(std::u32string_view text, std::size_t start, std::size_t end) const {
  if (end == 0 || end > text.size() || !in(lasts_, text[end - 1])) return 0;
  for (std::size_t len = std::min(longest_, end - std::min(start, end)); len > 0; --len) {
    if (((lengths_ >> len) & 1) && names_.contains(text.substr(end - len, len))) return len;
  }
  return 0;
}

std::size_t name_at(std::u32string_view text, std::size_t i, const NameBook& book) {
  if (i >= text.size()) return 0;
  if (const std::size_t known = book.known_at(text, i)) return known;
  const char32_t c = text[i];
  if (is_han(c)) {
    for (std::size_t len : {std::size_t{2}, std::size_t{3}, std::size_t{4}}) {
      if (i + len > text.size()) break;
      const std::u32string_view cand = text.substr(i, len);
      if (!plausible_han_name(cand)) continue;
      // "胡雅琴老师", "邹经理": the title belongs to the name as said.
      if (const LexHit t = title_words().match_at(text, i + len);
          t && followed_like_subject(text, i + len + t.length)) {
        return len + t.length;
      }
      if (followed_like_subject(text, i + len)) return len;
    }
    if (const std::size_t unit = unit_name_length(text, i); unit && followed_like_subject(text, i + unit)) return unit;
    return 0;
  }
  // "M. Ortiz": an initial with a surname is one name.
  if (is_upper(c) && i + 3 < text.size() && text[i + 1] == '.' && text[i + 2] == ' ' && is_upper(text[i + 3]) &&
      (i == 0 || !is_word_char(text[i - 1]))) {
    std::size_t k = i + 4;
    while (k < text.size() && is_latin(text[k])) ++k;
    if (k - i >= 5) return k - i;
  }
  if (is_upper(c) && (i == 0 || !is_word_char(text[i - 1]))) {
    // One capitalised word, or two when the second is capitalised too ("Mary Jane").
    std::size_t j = i + 1;
    while (j < text.size() && is_latin(text[j])) ++j;
    if (j + 1 < text.size() && text[j] == ' ' && is_upper(text[j + 1])) {
      std::size_t k = j + 2;
      while (k < text.size() && is_latin(text[k])) ++k;
      if (plausible_latin_name(text.substr(i, k - i))) return k - i;
    }
    if (j - i >= 2 && plausible_latin_name(text.substr(i, j - i))) return j - i;
  }
  return 0;
}

}  // namespace tessaly::analysis
