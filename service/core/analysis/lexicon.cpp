/*
 * Builds its lookup tables once in the constructors and afterwards only reads them. add fills
 * three bit filters and the buckets; sort_buckets then orders each bucket and lays hash slots over
 * them, and until it has run no bucket can be found. A search passes the filters in match_at, then
 * match_from picks the candidates for that position and tries them longest first. Entries are
 * views, so the characters of the words must outlive the list.
 */
#include "analysis/lexicon.hpp"

#include <algorithm>

namespace tessaly::analysis {

Lexicon::Lexicon(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) add(e);
  sort_buckets();
}

// Own entries go in before the shared ones, and the sort keeps that order among equal lengths. A
// word present in both lists therefore matches with its own tag, not shared_tag.
Lexicon::Lexicon(std::initializer_list<Entry> entries, const std::vector<std::u32string_view>& shared, int shared_tag) {
  for (const Entry& e : entries) add(e);
  for (std::u32string_view w : shared) add(Entry{w, shared_tag});
  sort_buckets();
}

void Lexicon::add(const Entry& e) {
  if (e.word.empty()) return;
  const char32_t first = e.word.front();
  // Only the low 12 bits count: 不 (U+4E0D) gives 3597, which is bit 13 of element 56. Code points
  // that fold together can let a position through for nothing, but never turn a real entry away.
  const std::size_t bit = first & (kFilterBits - 1);
  first_filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  if (e.word.size() == 1) {
    single_filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  } else {
    const std::size_t pair = pair_bit(first, e.word[1]);
    pair_filter_[pair / 64] |= std::uint64_t{1} << (pair % 64);
  }
  for (Bucket& b : buckets_) {  // built once, at start
    if (b.first == first) {
      b.entries.push_back(e);
      return;
    }
  }
  buckets_.push_back(Bucket{first, {e}});
}

// To be run once, after the last add: a second run would append the singles to the
// second-character lists again.
void Lexicon::sort_buckets() {
  for (Bucket& b : buckets_) {
    std::stable_sort(b.entries.begin(), b.entries.end(),
                     [](const Entry& x, const Entry& y) { return x.word.size() > y.word.size(); });
    for (const Entry& e : b.entries) {
      if (e.word.size() == 1) {
        b.singles.push_back(e);
        continue;
      }
      const auto k =
          static_cast<std::size_t>(std::find(b.seconds.begin(), b.seconds.end(), e.word[1]) - b.seconds.begin());
      if (k == b.seconds.size()) {
        b.seconds.push_back(e.word[1]);
        b.by_second.emplace_back();
      }
      b.by_second[k].push_back(e);
    }
    // Singles are the shortest entries, so putting them last keeps each list longest first.
    for (auto& list : b.by_second) list.insert(list.end(), b.singles.begin(), b.singles.end());
  }
  // A power of two lets mask_ replace a modulo, and at least twice as many slots as buckets leaves
  // free ones, which is what ends the probing here and in bucket. Five buckets get 16 slots.
  std::size_t size = 8;
  while (size < buckets_.size() * 2) size *= 2;
  slots_.assign(size, -1);
  mask_ = size - 1;
  for (std::size_t k = 0; k < buckets_.size(); ++k) {
    std::size_t h = (static_cast<std::size_t>(buckets_[k].first) * 2654435761u) & mask_;
    while (slots_[h] >= 0) h = (h + 1) & mask_;
    slots_[h] = static_cast<std::int32_t>(k);
  }
}

// Must start from the same hash and step the same way as the insertion in sort_buckets, or stored
// buckets would be missed.
const Lexicon::Bucket* Lexicon::bucket(char32_t first) const {
  if (slots_.empty()) return nullptr;
  for (std::size_t h = (static_cast<std::size_t>(first) * 2654435761u) & mask_;; h = (h + 1) & mask_) {
    const std::int32_t k = slots_[h];
    if (k < 0) return nullptr;
    if (buckets_[static_cast<std::size_t>(k)].first == first) return &buckets_[static_cast<std::size_t>(k)];
  }
}

LexHit Lexicon::match_from(std::u32string_view text, std::size_t i) const {
  const char32_t first = text[i];
  const Bucket* b = bucket(first);
  if (!b) return {};
  // At a space or the end of the text the second character tells nothing yet, since the space may
  // be a pause inside a word, so the whole bucket is tried.
  const std::vector<Entry>* entries = &b->entries;
  std::size_t known = 1;  // code points every entry of the list shares with the text: the first is the bucket's
  if (i + 1 < text.size() && text[i + 1] != ' ') {
    entries = &b->singles;
    for (std::size_t k = 0; k < b->seconds.size(); ++k) {
      if (b->seconds[k] == text[i + 1]) {
        entries = &b->by_second[k];
        known = 2;  // and the second, but for the singles at the end
        break;
      }
    }
  }
  for (const Entry& e : *entries) {
    const std::size_t n = e.word.size();
    // A single sits in a list where two characters are known, so the start is capped at its own
    // length.
    std::size_t k = std::min(known, n);
    std::size_t p = i + k;
    while (k < n && p < text.size()) {
      if (text[p] == e.word[k]) {
        ++p, ++k;
        continue;
      }
      // Spoken transcripts pause inside Chinese words ("不 着急", "问 一下"): a space or two between two
      // Chinese characters of the entry is passed over.
      if (text[p] == ' ' && is_han(e.word[k]) && is_han(e.word[k - 1])) {
        // The pause counts in the hit: "不 着急" matches the three-character "不着急" with length 4, so
        // position plus length is still the end in the text. Three spaces are too many.
        std::size_t q = p;
        while (q < text.size() && text[q] == ' ' && q - p < 2) ++q;
        if (q < text.size() && text[q] == e.word[k]) {
          p = q;
          continue;
        }
      }
      break;
    }
    if (k < n) continue;
    // Latin words need boundaries so that "will" does not match inside "willing".
    if (is_word_char(e.word.front()) && i > 0 && is_word_char(text[i - 1])) continue;
    if (is_word_char(e.word.back()) && p < text.size() && is_word_char(text[p])) continue;
    return LexHit{p - i, e.tag};
  }
  return {};
}

// Matching looks at the whole text, so word boundaries at the edges of s are judged by the real
// neighbours. A longest match that runs past the end is dropped, and the search moves to the next
// position.
LexFound Lexicon::find(std::u32string_view text, Span s) const {
  const std::size_t end = std::min(s.end, text.size());
  for (std::size_t i = s.start; i < end; ++i) {
    const LexHit hit = match_at(text, i);
    if (hit && i + hit.length <= end) return LexFound{i, hit};
  }
  return {};
}

// Whole-word equality, with no pauses or boundaries; an entry with tag 0 counts too.
bool Lexicon::contains(std::u32string_view word) const {
  if (word.empty()) return false;
  const Bucket* b = bucket(word.front());
  return b && std::any_of(b->entries.begin(), b->entries.end(), [&](const Entry& e) { return e.word == word; });
}

std::vector<std::u32string_view> Lexicon::words() const {
  std::vector<std::u32string_view> out;
  for (const Bucket& b : buckets_) {
    for (const Entry& e : b.entries) out.push_back(e.word);
  }
  return out;
}

}  // namespace tessaly::analysis
