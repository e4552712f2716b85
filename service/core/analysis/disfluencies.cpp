#include "analysis/disfluencies.hpp"

#include <string_view>

#include "analysis/lexicon.hpp"

namespace tessaly::analysis {
namespace {

// Sounds that only hold the floor. Words that also point or join ("那个", "就是", "然后") stay: a pause sets
// them off as clauses of their own already, and "Vincent 那个 disk 告警…" reads better with them kept.
const Lexicon& hesitations() {
  static const Lexicon lex{{U"嗯", 1}, {U"呃", 1},  {U"额", 1}, {U"唔", 1},  {U"um", 1}, {U"umm", 1},
                           {U"uh", 1}, {U"uhm", 1}, {U"er", 1}, {U"erm", 1}, {U"hmm", 1}};
  return lex;
}

// Whether the token is hesitation through and through ("嗯", "就是那个", "um").
bool hesitation(const Doc& doc, Span t) {
  for (std::size_t i = t.start; i < t.end;) {
    const LexHit h = hesitations().match_at(doc.lower, i);
    if (!h || i + h.length > t.end) return false;
    i += h.length;
  }
  return true;
}

// English words after which a sentence cannot end: "can you", "should we", "the", "to".
bool words_go_on(const Doc& doc, Span t) {
  // clang-format off
  static const Lexicon lex{
      {U"you", 1}, {U"we", 1}, {U"i", 1}, {U"i'll", 1}, {U"we'll", 1}, {U"you'll", 1}, {U"the", 1}, {U"a", 1},
      {U"an", 1}, {U"to", 1}, {U"can", 1}, {U"could", 1}, {U"will", 1}, {U"would", 1}, {U"should", 1},
      {U"and", 1}, {U"of", 1}, {U"for", 1}, {U"by", 1}, {U"please", 1}, {U"maybe", 1}, {U"need", 1},
      {U"needs", 1}, {U"must", 1}, {U"on", 1}, {U"with", 1}, {U"is", 1}, {U"are", 1},
  };
  // clang-format on
  return lex.match_at(doc.lower, t.start).length == t.size();
}

// What goes on a request to the one just named: "Tom um can you…", "Priya uh please…".
bool asks_on(const Doc& doc, Span t) {
  static const Lexicon lex{{U"can", 1}, {U"could", 1}, {U"would", 1}, {U"will", 1}, {U"please", 1}, {U"you", 1}};
  return lex.match_at(doc.lower, t.start).length == t.size();
}

std::u32string_view view(const Doc& doc, Span s) { return std::u32string_view(doc.lower).substr(s.start, s.size()); }

bool word_char(char32_t c) { return is_word_char(c) || c == '-'; }

// Both readers below want a word set off by a pause: a span with no space in it (most written Chinese) has
// none, and is not cut into words at all.
bool has_pause(const Doc& doc, Span s) {
  for (std::size_t i = s.start; i < s.end; ++i) {
    if (is_space(doc.text[i]) && !is_line_break(doc.text[i])) return true;
  }
  return false;
}

}  // namespace

std::vector<SpokenToken> spoken_tokens(const Doc& doc, Span s) {
  std::vector<SpokenToken> out;
  bool spaces_only = true;  // since the last token
  bool spaced = false;
  for (std::size_t i = s.start; i < s.end;) {
    const char32_t c = doc.text[i];
    if (is_han(c) || word_char(c)) {
      const bool han = is_han(c);
      std::size_t j = i + 1;
      while (j < s.end && (han ? is_han(doc.text[j]) : word_char(doc.text[j]))) ++j;
      out.push_back(SpokenToken{Span{i, j}, han, !out.empty() && spaces_only && spaced});
      spaces_only = true;
      spaced = false;
      i = j;
      continue;
    }
    if (is_space(c) && !is_line_break(c)) {
      spaced = true;
    } else {
      spaces_only = false;
    }
    ++i;
  }
  return out;
}

void find_hesitations(const Doc& doc, Span s, std::vector<Span>& out) {
  if (!has_pause(doc, s) || !hesitations().find(doc.lower, s)) return;
  const std::vector<SpokenToken> tokens = spoken_tokens(doc, s);
  for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
    const SpokenToken& t = tokens[k];
    if (!t.after_pause || !tokens[k + 1].after_pause || !hesitation(doc, t.span)) continue;
    // In English talk without marks "um" often stands where a sentence ends ("thanks Nadia um Owen the
    // crash…"): it goes only where the words around it hold together ("can you uh book", "Tom um can you").
    // "Lena uh Lena please…": between a word and its repetition it is a false start too.
    const bool restart = view(doc, tokens[k - 1].span) == view(doc, tokens[k + 1].span);
    if (!t.han && !restart &&
        (tokens[k + 1].han || !(words_go_on(doc, tokens[k - 1].span) || asks_on(doc, tokens[k + 1].span)))) {
      continue;
    }
    out.push_back(t.span);
  }
}

void find_false_starts(const Doc& doc, Span s, std::vector<Span>& out) {
  if (!has_pause(doc, s)) return;
  const std::vector<SpokenToken> tokens = spoken_tokens(doc, s);
  // A false start: a word, or up to three English words, said again at once ("你 你这周", "小周 小周你",
  // "I'll I'll send it"). The first saying goes.
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    const SpokenToken& a = tokens[k];
    // Only a word that stands alone: "@工程部-老樊 老樊麻烦…" names him once.
    if (a.span.start > s.start && !is_space(doc.text[a.span.start - 1])) continue;
    if (a.han) {
      const SpokenToken& b = tokens[k + 1];
      if (b.han && b.after_pause && a.span.size() <= 4 && b.span.size() >= a.span.size() &&
          view(doc, Span{b.span.start, b.span.start + a.span.size()}) == view(doc, a.span)) {
        out.push_back(a.span);
      }
      continue;
    }
    for (std::size_t n = 1; n <= 3 && k + 2 * n <= tokens.size(); ++n) {
      bool same = true;
      for (std::size_t m = 0; m < n && same; ++m) {
        const SpokenToken& x = tokens[k + m];
        const SpokenToken& y = tokens[k + n + m];
        same = !x.han && !y.han && y.after_pause && (m == 0 || x.after_pause) && view(doc, x.span) == view(doc, y.span);
      }
      if (same) {
        out.push_back(Span{a.span.start, tokens[k + n - 1].span.end});
        break;
      }
    }
  }
}

}  // namespace tessaly::analysis
