#pragma once
// Who a name could be. Chinese names: a common surname (single or compound) and one or two given-name
// characters, or 小/老 + surname, or surname + title (王总, 李经理). Latin names: one to three capitalised words.
// Names of speakers seen in the text are known names and win over the heuristics.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tessaly::analysis {

// True for 2-5 Han characters shaped like a person's name and not a common word ("马上", "周五", "方案").
bool plausible_han_name(std::u32string_view name);
// A surname and a one- or two-character given name, any characters but function words: looser than
// plausible_han_name, for names the context already marks (after a title: "护士长罗雪梅").
bool name_shaped(std::u32string_view name);
// One to three capitalised ASCII words, at most 20 characters, not a pronoun or common sentence opener.
bool plausible_latin_name(std::u32string_view name);
// An English given name with a Chinese surname ("Anna 黄").
bool mixed_name(std::u32string_view name);
// What may stand before a speaker's colon: a role, a Han or Latin name, not a heading word ("注意", "Note").
bool plausible_speaker(std::u32string_view name, bool seen_repeatedly);

// Length of a title or post ("护士长", "项目经理", "安全员", "前端") ending just before text[i], a space between
// allowed, starting at or after from; 0 when none. Said before a name, it is that person's ("护士长罗雪梅").
std::size_t title_before(std::u32string_view text, std::size_t from, std::size_t i);

class NameBook {
 public:
  void add(std::u32string_view name);
  // Length of the longest known name at text[i] (0 when none).
  std::size_t known_at(std::u32string_view text, std::size_t i) const;
  // Length of the longest known name that ends just before text[end] and starts at or after start.
  std::size_t known_ending_at(std::u32string_view text, std::size_t start, std::size_t end) const;

 private:
  // Looked up by length (names are at most 20 code points), so a text with thousands of speakers stays linear.
  // Views of the text are looked up as they are, without a copy.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u32string_view s) const { return std::hash<std::u32string_view>{}(s); }
  };
  std::unordered_set<std::u32string, Hash, std::equal_to<>> names_;
  std::size_t longest_ = 0;
  // Most positions start or end no name: their first or last code point, and the lengths names have, say so
  // before any look-up.
  static constexpr std::size_t kFilterBits = 1024;
  static bool in(const std::uint64_t (&filter)[kFilterBits / 64], char32_t c) {
    return (filter[(c % kFilterBits) / 64] >> (c % 64)) & 1;
  }
  std::uint64_t lasts_[kFilterBits / 64] = {};
  std::uint32_t lengths_ = 0;  // bit n: some name has n code points
  // By first code point (folded as the filters are), bit n: some name starting so has n code points. Most
  // positions start no name, and the others try only the lengths their names have.
  std::uint32_t lengths_by_first_[kFilterBits] = {};
};

// Length of a person's name starting at text[i] (known names first, then the heuristics), 0 when none.
// For heuristic Han names the text after the name must look like what follows a subject (a verb, a time
// word, punctuation), which keeps "马上提交" or "周五前" from reading as names.
std::size_t name_at(std::u32string_view text, std::size_t i, const NameBook& book);
// name_at where the book is known to hold no name at i and no unit's name starts there (both already asked).
std::size_t unknown_name_at(std::u32string_view text, std::size_t i);

// "下周换服务器", "主任杜慧", "几何专题", "行李转盘": whether the surname character at text[i] ends a word with the
// one before it, and so starts no name there.
bool surname_ends_word(std::u32string_view text, std::size_t i);

namespace detail {
std::bitset<0x10000> name_start_table();
}  // namespace detail

// Whether a full Han name can start with c (a surname's first character). Asked at nearly every Han character
// of a meeting by the roster and the owner rules: inline, one table for single and compound surnames.
inline bool may_start_name(char32_t c) {
  static const std::bitset<0x10000> table = detail::name_start_table();
  return c < 0x10000 && table.test(c);
}
// Also the surnames that everyday words start with (于, 项, 管…), where the context marks a name.
bool may_be_surname(char32_t c);

// Length of a department's or unit's name at text[i] (设备科, 人事部, 数学组), 0 when none.
std::size_t unit_name_length(std::u32string_view text, std::size_t i);

}  // namespace tessaly::analysis
