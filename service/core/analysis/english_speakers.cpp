#include "analysis/english_speakers.hpp"

#include <algorithm>
#include <string_view>

#include "analysis/chars.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/names.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

std::u32string_view view(const Doc& doc) { return doc.text; }

std::size_t skip_blanks(const Doc& doc, std::size_t p, std::size_t end) {
  while (p < end && (is_space(doc.text[p]) || doc.text[p] == ',')) ++p;
  return p;
}

// A capitalised word with a lower-case letter after its capital ("Raj", "O'Neill"), not an acronym ("QA").
std::size_t name_word_end(const Doc& doc, std::size_t q, std::size_t end) {
  if (q + 1 >= end || !is_upper(doc.text[q]) || !is_latin(doc.text[q + 1]) || is_upper(doc.text[q + 1])) return q;
  std::size_t e = q + 1;
  while (e < end && (is_latin(doc.text[e]) || doc.text[e] == '-' || doc.text[e] == '\'')) ++e;
  if (e < end && (is_digit(doc.text[e]) || doc.text[e] == '_')) return q;
  return plausible_latin_name(view(doc).substr(q, e - q)) ? e : q;
}

struct NameAt {
  Span said;          // as written, title included
  std::size_t given;  // where the name proper starts (after a title)
};

// A name at p: a title and one or two words ("Sister Blake", "Dr Aisha Karim"), an initial and a surname
// ("T. Szymanski"), or one or two capitalised words ("Beatriz Moreno"). Empty when none.
NameAt name_at_p(const Doc& doc, std::size_t p, std::size_t end) {
  if (p >= end || !is_upper(doc.text[p])) return {};
  if (p > 0 && (is_latin(doc.text[p - 1]) || is_digit(doc.text[p - 1]))) return {};
  std::size_t start = p;
  const std::size_t title = english_honorific_length(view(doc).substr(p, std::min<std::size_t>(8, end - p)));
  if (title) p += title;
  std::size_t e = p;
  if (p + 3 < end && is_upper(doc.text[p]) && doc.text[p + 1] == '.' && doc.text[p + 2] == ' ') {
    e = name_word_end(doc, p + 3, end);  // "T. Szymanski"
    if (e == p + 3) return {};
  } else {
    e = name_word_end(doc, p, end);
    if (e == p) return {};
    if (e + 1 < end && doc.text[e] == ' ') {
      if (const std::size_t e2 = name_word_end(doc, e + 1, end); e2 > e + 1) e = e2;
    }
  }
  return NameAt{Span{start, e}, p};
}

// What follows a name said to someone: a question, a request or an order. Tag 2: only once the speech
// around it has moved on ("…as well Moira the card reader keeps dropping out").
const Lexicon& address_cues() {
  // clang-format off
  static const Lexicon lex{
      {U"can you", 1}, {U"could you", 1}, {U"would you", 1}, {U"will you", 1}, {U"if you", 1}, {U"please", 1},
      {U"where", 1}, {U"what", 1}, {U"how", 1}, {U"when", 1}, {U"are you", 1}, {U"do you", 1}, {U"did you", 1},
      {U"have you", 1}, {U"any", 1}, {U"you", 1}, {U"one thing", 1}, {U"one more", 1}, {U"quick question", 1},
      {U"get", 1}, {U"take", 1}, {U"make", 1}, {U"give", 1}, {U"put", 1}, {U"find", 1}, {U"ring", 1},
      {U"go", 1}, {U"let me know", 1}, {U"the", 2},
  };
  // clang-format on
  return lex;
}

// Words after which a name is what is talked about, not who is spoken to ("ask Priya where…").
const Lexicon& object_words() {
  // clang-format off
  static const Lexicon lex{
      {U"ask", 1}, {U"asked", 1}, {U"tell", 1}, {U"told", 1}, {U"with", 1}, {U"to", 1}, {U"from", 1}, {U"for", 1},
      {U"by", 1}, {U"of", 1}, {U"let", 1}, {U"call", 1}, {U"email", 1}, {U"ping", 1}, {U"cc", 1}, {U"and", 2},
      {U"about", 1}, {U"at", 1}, {U"is", 1}, {U"was", 1}, {U"said", 1}, {U"says", 1}, {U"like", 1}, {U"than", 1},
      {U"that", 1}, {U"whether", 1}, {U"if", 1}, {U"when", 1}, {U"or", 1}, {U"but", 1}, {U"because", 1},
      {U"the", 1}, {U"a", 1}, {U"an", 1}, {U"our", 1}, {U"my", 1}, {U"your", 1}, {U"their", 1}, {U"his", 1},
      {U"her", 1}, {U"in", 1}, {U"on", 1}, {U"into", 1}, {U"over", 1}, {U"via", 1}, {U"called", 1},
  };
  // clang-format on
  return lex;
}

// Words that open a turn before the one addressed ("ok so Priya…", "right Tom…").
const Lexicon& openers() {
  // clang-format off
  static const Lexicon lex{
      {U"ok", 1}, {U"okay", 1}, {U"so", 1}, {U"um", 1}, {U"uh", 1}, {U"and", 1}, {U"right", 1}, {U"then", 1},
      {U"great", 1}, {U"also", 1}, {U"oh", 1}, {U"alright", 1}, {U"now", 1}, {U"good", 1}, {U"yeah", 1},
  };
  // clang-format on
  return lex;
}

// The word before p, lower-cased as in doc.lower; empty at the start.
std::u32string_view word_before(const Doc& doc, std::size_t from, std::size_t p) {
  std::size_t e = p;
  while (e > from && is_space(doc.text[e - 1])) --e;
  std::size_t s = e;
  while (s > from && (is_latin(doc.lower[s - 1]) || doc.lower[s - 1] == '\'')) --s;
  return std::u32string_view(doc.lower).substr(s, e - s);
}

bool spoken_to_cue(const Doc& doc, std::size_t r, std::size_t end, bool mid_turn) {
  if (r >= end) return false;
  if (const LexHit h = address_cues().match_at(doc.lower, r); h && (h.tag == 1 || mid_turn)) return true;
  // "Tom send me the figures": an order right after the name.
  const LexHit v = words::action_cues().match_at(doc.lower, r);
  return v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb) &&
         !(r + v.length < end && is_latin(doc.lower[r + v.length]));
}

std::u32string said(const Doc& doc, Span s) { return std::u32string(view(doc).substr(s.start, s.size())); }

}  // namespace

std::u32string english_name_spoken_to(const Doc& doc, Span body) {
  // At the start, after openers: "ok so Priya can you…", "Sue one thing from HR…".
  std::size_t p = skip_blanks(doc, body.start, body.end);
  for (int guard = 0; guard < 4; ++guard) {
    const LexHit h = openers().match_at(doc.lower, p);
    if (!h || p + h.length >= body.end || !is_space(doc.text[p + h.length])) break;
    p = skip_blanks(doc, p + h.length, body.end);
  }
  if (const NameAt n = name_at_p(doc, p, body.end); !n.said.empty()) {
    if (spoken_to_cue(doc, skip_blanks(doc, n.said.end, body.end), body.end, false)) return said(doc, n.said);
  }
  // Further in, between lower-case words: "…this is urgent Raj get the engineer in", "…Tom where are we".
  for (std::size_t i = p + 1; i < body.end; ++i) {
    if (!is_upper(doc.text[i]) || doc.text[i - 1] != ' ') continue;
    const std::u32string_view before = word_before(doc, body.start, i);
    if (before.empty() || !is_latin(doc.text[i - 2]) || is_upper(doc.text[i - 2 - (before.size() - 1)])) continue;
    if (const LexHit o = object_words().match_at(before, 0); o && o.length == before.size()) continue;
    const NameAt n = name_at_p(doc, i, body.end);
    if (n.said.empty()) continue;
    if (spoken_to_cue(doc, skip_blanks(doc, n.said.end, body.end), body.end, true)) return said(doc, n.said);
    i = n.said.end;
  }
  return {};
}

std::u32string english_name_greeted(const Doc& doc, Span body) {
  static const Lexicon greetings{{U"morning", 1}, {U"good morning", 1}, {U"hi", 1},        {U"hello", 1},
                                 {U"hey", 1},     {U"thanks", 1},       {U"thank you", 1}, {U"cheers", 1}};
  std::size_t p = skip_blanks(doc, body.start, body.end);
  if (const LexHit h = openers().match_at(doc.lower, p)) p = skip_blanks(doc, p + h.length, body.end);
  const LexHit g = greetings.match_at(doc.lower, p);
  if (!g) return {};
  const NameAt n = name_at_p(doc, skip_blanks(doc, p + g.length, body.end), body.end);
  if (n.said.empty()) return {};
  // "thanks Tom for…" and "morning Ruth its Priya" both greet; "hi Tom Jones said…" would not end the name.
  const std::size_t after = n.said.end;
  if (after < body.end && !is_space(doc.text[after]) && !is_punct(doc.text[after])) return {};
  return said(doc, n.said);
}

std::u32string english_own_name(const Doc& doc, Span body) {
  const std::size_t end = std::min(body.end, body.start + 60);
  for (std::size_t i = body.start; i < end; ++i) {
    if (i > body.start && is_latin(doc.lower[i - 1])) continue;
    std::size_t p = 0;
    for (std::u32string_view intro : {U"i'm ", U"i am ", U"this is ", U"it's ", U"its ", U"my name is "}) {
      if (starts_with_at(doc.lower, i, intro)) p = i + intro.size();
    }
    if (!p) continue;
    const NameAt n = name_at_p(doc, p, body.end);
    if (n.said.empty()) continue;
    const std::size_t after = n.said.end;
    if (after < body.end && !is_space(doc.text[after]) && !is_punct(doc.text[after])) continue;
    // "Dr Aisha Karim": the title goes once the given name is known; "Dr Mensah" keeps it.
    const Span name =
        n.given > n.said.start && view(doc).substr(n.given, after - n.given).find(U' ') != std::u32string_view::npos
            ? Span{n.given, after}
            : n.said;
    return said(doc, name);
  }
  return {};
}

void learn_english_speakers(const Doc& doc, const Segmentation& seg, Roster& roster) {
  const auto& blocks = seg.blocks;
  auto generic = [](const Block& b) { return b.speaker && is_generic_label(*b.speaker); };
  auto body_of = [](const Block& b) { return Span{std::min(b.body, b.span.end), b.span.end}; };
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    if (!generic(b)) continue;
    if (const std::u32string own = english_own_name(doc, body_of(b)); !own.empty()) {
      roster.add(own, true);
      roster.name_speaker(*b.speaker, own);
    }
    if (i == 0 || !blocks[i - 1].speaker || *blocks[i - 1].speaker == *b.speaker) continue;
    const Block& before = blocks[i - 1];
    if (const std::u32string name = english_name_spoken_to(doc, body_of(before)); !name.empty()) {
      roster.name_speaker(*b.speaker, name);
    }
  }
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    const Block& before = blocks[i - 1];
    if (!generic(before) || !b.speaker || *b.speaker == *before.speaker) continue;
    if (const std::u32string name = english_name_greeted(doc, body_of(b)); !name.empty()) {
      roster.name_speaker(*before.speaker, name);
    }
  }
}

}  // namespace tessaly::analysis
