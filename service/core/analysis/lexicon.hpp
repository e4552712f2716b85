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
  LexHit match_from(std::u32string_view text, std::size_t i) const;
  void add(const Entry& e);
  void sort_buckets();
  const Bucket* bucket(char32_t first) const;
  std::uint64_t first_filter_[kFilterBits / 64] = {};  // first code points of the entries, folded
  std::vector<Bucket> buckets_;
  // Open addressing over the buckets by first code point: every position of every text is looked up here.
  std::vector<std::int32_t> slots_;
  std::size_t mask_ = 0;
};

}  // namespace tessaly::analysis
