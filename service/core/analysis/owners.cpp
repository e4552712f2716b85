#include "analysis/owners.hpp"

#include "analysis/lexicon.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

std::size_t skip_spaces(std::u32string_view t, std::size_t i, std::size_t end) {
  while (i < end && is_space(t[i])) ++i;
  return i;
}

// Fillers and connectors that may stand before a subject ("那我来", "嗯，张伟", "OK so Tom will").
std::size_t skip_openers(const Doc& doc, std::size_t i, std::size_t end) {
  for (int guard = 0; guard < 8; ++guard) {
    // White space, punctuation and symbols such as emoji ("好的👍 我负责...").
    while (i < end && !is_han(doc.text[i]) && !is_word_char(doc.text[i]) && doc.text[i] != '@' &&
           doc.text[i] != U'＠') {
      ++i;
    }
    LexHit h = words::fillers().match_at(doc.lower, i);
    if (!h) h = words::connectors().match_at(doc.lower, i);
    if (!h) h = words::hedges().match_at(doc.lower, i);  // "Maybe I'll...", "可能我来..."
    if (!h || i + h.length > end) break;
    if (doc.lower[i] == U'我' || doc.lower[i] == U'把') break;
    i += h.length;
    while (i < end && (doc.lower[i] == U'，' || doc.lower[i] == ',')) ++i;
  }
  return skip_spaces(doc.lower, i, end);
}

const Lexicon& first_person() {
  // Tag 1: a promise; tag 2: first person doing something.
  static const Lexicon lex{
      {U"我来", 1}, {U"我负责", 1}, {U"我这边", 1}, {U"我会", 1}, {U"我去", 1}, {U"我先", 2}, {U"我再", 2},
      {U"我要", 2}, {U"我把", 2}, {U"我可以", 1}, {U"我尽快", 1}, {U"我马上", 1}, {U"我今天", 2},
      {U"我明天", 2}, {U"我下周", 2}, {U"我本周", 2}, {U"我周", 2}, {U"我负责的", 2}, {U"我跟进", 1},
      {U"我牵头", 1}, {U"我和", 2}, {U"我晚点", 1}, {U"我回头", 1}, {U"我下来", 1},
      {U"i'll", 1}, {U"i will", 1}, {U"i'm going to", 1}, {U"i am going to", 1}, {U"i can", 1},
      {U"let me", 1}, {U"i need to", 2}, {U"i have to", 2}, {U"i'm going", 1}, {U"i must", 2},
  };
  return lex;
}

// After a name at a clause start: what makes it the subject of a task.
const Lexicon& after_subject() {
  static const Lexicon lex{
      {U"负责", 1}, {U"牵头", 1}, {U"跟进", 1}, {U"来", 1}, {U"会", 1}, {U"这边", 1}, {U"那边", 1}, {U"去", 1},
      {U" will", 1}, {U"'ll", 1}, {U" to ", 1}, {U" is going to", 1}, {U" needs to", 2}, {U" should", 2},
      {U" can", 2}, {U" please", 2}, {U", please", 2}, {U" must", 2}, {U" has to", 2}, {U" owns", 1},
  };
  return lex;
}

// Words before a name that hand it the task. Tag 1: 由 (a following 负责/来 belongs to the phrase).
const Lexicon& assigners() {
  static const Lexicon lex{{U"由", 1},     {U"交给", 2},   {U"请", 2},     {U"麻烦", 2},      {U"让", 2},
                           {U"安排", 2},   {U"指派", 2},   {U"负责人：", 2}, {U"负责人:", 2}, {U"负责人", 2},
                           {U"owner: ", 2}, {U"owner:", 2}, {U"assigned to ", 2}, {U"ask ", 2},
                           {U"asked ", 2}, {U"assign to ", 2}, {U"owner ", 2}};
  return lex;
}

const Lexicon& phrase_tail() {
  static const Lexicon lex{{U"负责", 1}, {U"牵头", 1}, {U"跟进", 1}, {U"来", 1}, {U"这边", 1}, {U"会", 1},
                           {U"主导", 1}, {U"去", 1}, {U"you", 1}};
  return lex;
}

// Extends a phrase over a following 负责/来/会 unless the unit ends there ("登录由张伟负责" keeps its object).
std::size_t extend_tail(const Doc& doc, std::size_t p, std::size_t end, bool always) {
  const LexHit tail = phrase_tail().match_at(doc.text, p);
  if (!tail || p + tail.length > end) return p;
  const std::size_t after = p + tail.length;
  if (always) return after;
  // "张伟负责前端": keep 负责 when no verb follows, so that the title still says what.
  if (doc.text[p] == U'负' || doc.text[p] == U'牵' || doc.text[p] == U'跟') {
    // A verb within a few characters ("负责尽快上线", "负责明天整理") makes 负责 part of the owner phrase.
    for (std::size_t q = after; q < end && q < after + 6 && !is_punct(doc.text[q]); ++q) {
      const LexHit v = words::action_cues().match_at(doc.lower, q);
      if (v && v.tag == words::kStrongVerb) return after;
    }
    return p;
  }
  return after;
}

std::size_t at_name_length(const Doc& doc, std::size_t i, std::size_t end) {
  std::size_t j = i;
  while (j < end && j - i < 20 && !is_space(doc.text[j]) && !is_punct(doc.text[j])) ++j;
  return j - i;
}

OwnerFind person(Span name, Span phrase, bool commitment) {
  return OwnerFind{OwnerKind::kPerson, name, phrase, commitment, false};
}

// A name just before q (where 负责/牵头/跟进 starts): known names first, then the heuristic, longest first.
std::size_t name_ending_at(const Doc& doc, std::size_t start, std::size_t q, const NameBook& names) {
  for (const std::u32string& n : names.names()) {
    if (q >= start + n.size() && starts_with_at(doc.text, q - n.size(), n)) return n.size();
  }
  for (std::size_t len = 4; len >= 2; --len) {
    if (q < start + len) continue;
    if (plausible_han_name(std::u32string_view(doc.text).substr(q - len, len))) return len;
  }
  return 0;
}

OwnerFind explicit_assignment(const Doc& doc, Span unit, const NameBook& names) {
  for (std::size_t i = unit.start; i < unit.end; ++i) {
    const char32_t c = doc.text[i];
    if (c == '@' || c == U'＠') {
      const std::size_t len = at_name_length(doc, i + 1, unit.end);
      if (len > 0) return person(Span{i + 1, i + 1 + len}, Span{i, i + 1 + len}, false);
      continue;
    }
    if (const LexHit a = assigners().match_at(doc.lower, i); a && i + a.length < unit.end) {
      const std::size_t at = skip_spaces(doc.lower, i + a.length, unit.end);
      if (words::group_subjects().match_at(doc.lower, at)) return OwnerFind{OwnerKind::kGroup, {}, {}, false};
      if (const std::size_t len = name_at(doc.text, at, names); len && at + len <= unit.end) {
        const std::size_t tail = extend_tail(doc, at + len, unit.end, a.tag == 1);
        return person(Span{at, at + len}, Span{i, tail}, a.tag == 1);
      }
    }
    if ((c == U'负' && starts_with_at(doc.text, i, U"负责")) || (c == U'牵' && starts_with_at(doc.text, i, U"牵头")) ||
        (c == U'跟' && starts_with_at(doc.text, i, U"跟进")) || (c == U'主' && starts_with_at(doc.text, i, U"主导"))) {
      if (const std::size_t len = name_ending_at(doc, unit.start, i, names)) {
        return person(Span{i - len, i}, Span{i - len, extend_tail(doc, i, unit.end, false)}, true);
      }
    }
    if ((c == U'（' || c == '(') && i + 2 < unit.end) {  // "整理纪要（张伟）"
      const std::size_t len = names.known_at(doc.text, i + 1);
      const std::size_t close = i + 1 + len;
      if (len && close < unit.end && (doc.text[close] == U'）' || doc.text[close] == ')')) {
        return person(Span{i + 1, close}, Span{i, close + 1}, false);
      }
    }
  }
  return {};
}

}  // namespace

OwnerFind subject_at(const Doc& doc, std::size_t i, std::size_t end, const NameBook& names) {
  i = skip_openers(doc, i, end);
  if (i >= end) return {};
  if (starts_with_at(doc.lower, i, U"action:") || starts_with_at(doc.lower, i, U"ai:")) {
    i = skip_spaces(doc.lower, i + (doc.lower[i + 1] == 'i' ? 3 : 7), end);
  }
  if (const LexHit fp = words::blockers().match_at(doc.lower, i); fp && fp.tag == words::kOpinion) return {};
  if (const LexHit fp = first_person().match_at(doc.lower, i); fp && i + fp.length <= end) {
    return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, i + fp.length}, fp.tag == 1};
  }
  if (doc.text[i] == U'我' && i + 1 < end && !is_punct(doc.text[i + 1])) {
    // Any other first person that is not an opinion ("我顺便...", "我尽量...").
    static constexpr std::u32string_view kNotActing = U"们的觉认感想猜是也";
    if (kNotActing.find(doc.text[i + 1]) == std::u32string_view::npos) {
      return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, i + 1}, false};
    }
  }
  if (const LexHit g = words::group_subjects().match_at(doc.lower, i)) {
    return OwnerFind{OwnerKind::kGroup, {}, Span{i, i + g.length}, false};
  }
  if (doc.text[i] == U'你' || doc.text[i] == U'您' || starts_with_at(doc.lower, i, U"you ") ||
      starts_with_at(doc.lower, i, U"can you")) {
    return OwnerFind{OwnerKind::kAddressee, {}, {}, false};
  }
  if (const std::size_t len = name_at(doc.text, i, names); len && i + len <= end) {
    const Span name{i, i + len};
    const bool latin = is_latin(doc.text[i]);
    const bool known = names.known_at(doc.text, i) == len;
    if (latin && !known && words::action_cues().match_at(doc.lower, i)) return {};  // "Send the deck"
    const std::size_t after = skip_spaces(doc.lower, i + len, end);
    if (after >= end || doc.text[after] == U'，' || doc.text[after] == ',') {
      if (latin && !known && !starts_with_at(doc.lower, after, U", please")) return {};
      OwnerFind v = person(name, Span{i, after}, false);
      v.vocative = !starts_with_at(doc.lower, after, U", please");
      return v;
    }
    if (const LexHit h = after_subject().match_at(doc.lower, i + len); h && i + len + h.length <= end) {
      const std::size_t tail = extend_tail(doc, i + len, end, false);
      return person(name, Span{i, latin ? i + len + h.length : tail}, h.tag == 1);
    }
    if (doc.text[after] == U'你') {  // "张伟你来", "张伟你负责..."
      return person(name, Span{i, extend_tail(doc, after + 1, end, false)}, true);
    }
    if (latin && !known) return {};
    return person(name, name, false);
  }
  return {};
}

OwnerFind find_owner(const Doc& doc, Span unit, const std::vector<std::size_t>& clause_starts,
                     const NameBook& names) {
  if (OwnerFind explicit_owner = explicit_assignment(doc, unit, names); explicit_owner.kind != OwnerKind::kNone) {
    return explicit_owner;
  }
  OwnerFind found;
  OwnerFind vocative;
  for (std::size_t start : clause_starts) {
    OwnerFind s = subject_at(doc, start, unit.end, names);
    if (s.kind == OwnerKind::kNone) continue;
    if (s.vocative) {
      if (vocative.kind == OwnerKind::kNone) vocative = s;
      continue;
    }
    if (found.kind == OwnerKind::kNone) found = s;
    if (found.kind != OwnerKind::kAddressee) break;
  }
  if ((found.kind == OwnerKind::kNone || found.kind == OwnerKind::kAddressee) &&
      vocative.kind != OwnerKind::kNone) {
    return vocative;
  }
  if (found.kind == OwnerKind::kNone) {
    // The object may come first: "回归测试用例我明天补齐", "会议纪要我来发".
    for (std::size_t i = unit.start; i < unit.end; ++i) {
      if (doc.text[i] != U'我' && doc.text[i] != 'i') continue;
      if (i > unit.start && (doc.text[i - 1] == U'自' || doc.text[i - 1] == U'忘' || is_word_char(doc.lower[i - 1]))) {
        continue;
      }
      if (const LexHit fp = first_person().match_at(doc.lower, i); fp && i + fp.length <= unit.end) {
        return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, i + fp.length}, fp.tag == 1, false};
      }
    }
  }
  return found;
}

}  // namespace tessaly::analysis
