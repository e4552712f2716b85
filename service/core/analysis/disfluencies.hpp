#pragma once
// What speech puts between the words that matter: hesitations ("嗯", "um") and words said twice as
// the speaker starts over ("你 你这周", "I'll I'll"). Readers of names, 你 and dates should not see them.
#include <cstddef>
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// A spoken word: a run of Chinese characters or of Latin letters and digits.
struct SpokenToken {
  Span span;
  bool han = false;
  bool after_pause = false;  // only spaces (no line break, no mark) stand between it and the token before
};
std::vector<SpokenToken> spoken_tokens(const Doc& doc, Span s);

// The hesitations in s, in text order. The first word of s is never one: a turn that opens "嗯" or "um"
// answers, and the reply rules read it.
void find_hesitations(const Doc& doc, Span s, std::vector<Span>& out);
// The words in s said once too often as the speaker starts over: the first saying of each.
void find_false_starts(const Doc& doc, Span s, std::vector<Span>& out);

}  // namespace tessaly::analysis
