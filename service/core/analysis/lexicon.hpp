#pragma once
// A word list searched at a position in constant time per candidate: entries are bucketed by their first
// code point, longest first. Latin entries only match on word boundaries; callers pass lower-cased text.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/chars.hpp"

namespace tessaly::analysis {

struct LexHit {
  std::size_t length = 0;  // 0: nothing matched
  int tag = 0;
  explicit operator bool() const { return length != 0; }
};

struct LexFound {
  std::size_t pos = 0;
  LexHit hit;
  explicit operator bool() const { return static_cast<bool>(hit); }
};

class Lexicon {
 public:
  struct Entry {
    std::u32string_view word;
    int tag = 0;
  };
  Lexicon(std::initializer_list<Entry> entries);
  // A list with shared entries joined in (e.g. the responsibility verbs), each with the tag given.
  Lexicon(std::initializer_list<Entry> entries, const std::vector<std::u32string_view>& shared, int shared_tag);

  // Longest entry that matches text at i. Most positions start no entry: they are turned away inline, by a
  // filter small enough that all the lists stay in the first-level cache together.
  LexHit match_at(std::u32string_view text, std::size_t i) const {
    if (i >= text.size() || !may_start(text[i])) return {};
    // Inside a Latin word nothing starts: an entry that starts with a word character needs a boundary before it.
    if (i > 0 && is_word_char(text[i]) && is_word_char(text[i - 1])) return {};
    // Where the text goes on with no pause, only an entry of one code point or one with that second code point
    // can match: most common first code points (已, 不, 会) are turned away here by the pair.
    if (i + 1 < text.size() && text[i + 1] != ' ' && !may_start_single(text[i]) &&
        !may_start_pair(text[i], text[i + 1]))
      return {};
    return match_from(text, i);
  }
  // False where no entry can start: callers that try several positions may ask this of all of them first.
  bool may_start(char32_t c) const {
    const std::size_t bit = c & (kFilterBits - 1);
    return (first_filter_[bit / 64] >> (bit % 64)) & 1;
  }
  // First match inside s (the match must end inside s as well).
  LexFound find(std::u32string_view text, Span s) const;
  bool contains(std::u32string_view word) const;
  // Every entry, in no particular order: for tables built once from a list.
  std::vector<std::u32string_view> words() const;

 private:
  struct Bucket {
    char32_t first = 0;
    std::vector<Entry> entries;  // longest first
    // When the text goes on with no pause, only the entries with its next code point can match, and those of one
    // code point: the same entries, in the same order, by second code point.
    std::vector<char32_t> seconds;
    std::vector<std::vector<Entry>> by_second;  // by_second[k]: second code point seconds[k], then the singles
    std::vector<Entry> singles;
  };
  static constexpr std::size_t kFilterBits = 4096;
  static std::size_t pair_bit(char32_t first, char32_t second) {
    return (static_cast<std::size_t>(first) * 31 + static_cast<std::size_t>(second)) & (kFilterBits - 1);
  }
  bool may_start_single(char32_t c) const {
    const std::size_t bit = c & (kFilterBits - 1);
    return (single_filter_[bit / 64] >> (bit % 64)) & 1;
  }
  bool may_start_pair(char32_t first, char32_t second) const {
    const std::size_t bit = pair_bit(first, second);
    return (pair_filter_[bit / 64] >> (bit % 64)) & 1;
  }
  LexHit match_from(std::u32string_view text, std::size_t i) const;
  void add(const Entry& e);
  void sort_buckets();
  const Bucket* bucket(char32_t first) const;
  std::uint64_t first_filter_[kFilterBits / 64] = {};   // first code points of the entries, folded
  std::uint64_t single_filter_[kFilterBits / 64] = {};  // the same, of the entries of one code point
  std::uint64_t pair_filter_[kFilterBits / 64] = {};    // first two code points of the longer entries, folded
  std::vector<Bucket> buckets_;
  // Open addressing over the buckets by first code point: every position of every text is looked up here.
  std::vector<std::int32_t> slots_;
  std::size_t mask_ = 0;
};

}  // namespace tessaly::analysis
