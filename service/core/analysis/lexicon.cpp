#include "analysis/lexicon.hpp"

#include <algorithm>

namespace tessaly::analysis {

Lexicon::Lexicon(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) add(e);
  sort_buckets();
}

Lexicon::Lexicon(std::initializer_list<Entry> entries, const std::vector<std::u32string_view>& shared, int shared_tag) {
  for (const Entry& e : entries) add(e);
  for (std::u32string_view w : shared) add(Entry{w, shared_tag});
  sort_buckets();
}

void Lexicon::add(const Entry& e) {
  if (e.word.empty()) return;
  const char32_t first = e.word.front();
  if (first < 0x10000) first_in_bmp_.set(first);
  buckets_[first].push_back(e);
}

void Lexicon::sort_buckets() {
  for (auto& [first, list] : buckets_) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return a.word.size() > b.word.size(); });
  }
}

LexHit Lexicon::match_at(std::u32string_view text, std::size_t i) const {
  if (i >= text.size()) return {};
  const char32_t first = text[i];
  if (first < 0x10000 && !first_in_bmp_.test(first)) return {};
  const auto it = buckets_.find(first);
  if (it == buckets_.end()) return {};
  for (const Entry& e : it->second) {
    if (!starts_with_at(text, i, e.word)) continue;
    // Latin words need boundaries so that "will" does not match inside "willing".
    if (is_word_char(e.word.front()) && i > 0 && is_word_char(text[i - 1])) continue;
    const std::size_t after = i + e.word.size();
    if (is_word_char(e.word.back()) && after < text.size() && is_word_char(text[after])) continue;
    return LexHit{e.word.size(), e.tag};
  }
  return {};
}

LexFound Lexicon::find(std::u32string_view text, Span s) const {
  const std::size_t end = std::min(s.end, text.size());
  for (std::size_t i = s.start; i < end; ++i) {
    const LexHit hit = match_at(text, i);
    if (hit && i + hit.length <= end) return LexFound{i, hit};
  }
  return {};
}

bool Lexicon::contains(std::u32string_view word) const {
  if (word.empty()) return false;
  const auto it = buckets_.find(word.front());
  if (it == buckets_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Entry& e) { return e.word == word; });
}

}  // namespace tessaly::analysis
