#include "analysis/speaker_names.hpp"

#include <vector>

#include "analysis/chars.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/name_words.hpp"
#include "analysis/names.hpp"
#include "analysis/owner_forms.hpp"
#include "analysis/owners.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

const Lexicon& answer_openers() {
  // clang-format off
  static const Lexicon lex{
      {U"好", 1}, {U"好的", 1}, {U"好嘞", 1}, {U"行", 1}, {U"可以", 1}, {U"没问题", 1}, {U"收到", 1}, {U"明白", 1},
      {U"嗯", 1}, {U"嗯嗯", 1}, {U"ok", 1}, {U"okay", 1}, {U"sure", 1}, {U"yes", 1}, {U"yeah", 1}, {U"got it", 1},
  };
  // clang-format on
  return lex;
}

// What follows a name said of oneself: a pause, or words of taking the work on.
const Lexicon& after_own_name() {
  // clang-format off
  static const Lexicon lex{
      {U"这就", 1}, {U"马上", 1}, {U"明白", 1}, {U"收到", 1}, {U"知道", 1}, {U"来", 1}, {U"去", 1}, {U"负责", 1},
      {U"记下", 1}, {U"记住", 1}, {U"这边", 1},
  };
  // clang-format on
  return lex;
}

std::size_t skip_marks(const Doc& doc, std::size_t p, std::size_t end) {
  while (p < end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
  return p;
}

bool generic_speaker(const Block& b) { return b.speaker && is_generic_label(*b.speaker); }

// "大家好 我是甘露", "hi I'm Priya": a speaker who introduces themselves.
std::u32string introduced_name(const Doc& doc, const Block& b) {
  const std::size_t end = std::min(b.span.end, b.body + 24);
  for (std::size_t i = b.body; i < end; ++i) {
    std::size_t p = i;
    if (starts_with_at(doc.text, i, U"我是")) {
      p = skip_marks(doc, i + 2, b.span.end);
      for (std::size_t len = 3; len >= 2; --len) {
        if (p + len > b.span.end) continue;
        const std::u32string_view cand = std::u32string_view(doc.text).substr(p, len);
        const std::size_t after = p + len;
        // "我是小唐": a short form said of oneself counts too.
        const bool short_form = len == 2 && (cand[0] == U'小' || cand[0] == U'老') && may_start_name(cand[1]);
        if ((full_han_name(cand) || short_form) &&
            (after == b.span.end || is_space(doc.text[after]) || is_punct(doc.text[after]))) {
          return std::u32string(cand);
        }
      }
      // "系统这边我是 Kelvin": a Latin name said after 我是.
      std::size_t q = p;
      while (q < b.span.end && is_latin(doc.text[q])) ++q;
      if (q - p >= 2 && is_upper(doc.text[p]) && plausible_latin_name(std::u32string_view(doc.text).substr(p, q - p)) &&
          (q == b.span.end || !is_latin(doc.text[q]))) {
        return std::u32string(std::u32string_view(doc.text).substr(p, q - p));
      }
      continue;
    }
    if (i > b.body && is_latin(doc.lower[i - 1])) continue;
    if (starts_with_at(doc.lower, i, U"i'm ")) {
      p = i + 4;
    } else if (starts_with_at(doc.lower, i, U"this is ")) {
      p = i + 8;
    } else {
      continue;
    }
    std::size_t q = p;
    while (q < b.span.end && is_latin(doc.text[q])) ++q;
    // "I'm Dr Aisha Karim": a title is no name (english_speakers.cpp reads the name after it).
    if (q < b.span.end && english_honorific_length(std::u32string_view(doc.text).substr(p, q - p + 1)) == q - p + 1) {
      return {};
    }
    if (q - p >= 2 && is_upper(doc.text[p]) && plausible_latin_name(std::u32string_view(doc.text).substr(p, q - p)) &&
        (q == b.span.end || !is_latin(doc.text[q]))) {
      return std::u32string(std::u32string_view(doc.text).substr(p, q - p));
    }
  }
  return {};
}

// "好 费晓东这就去": after an answering word, a full name and then a pause or a word of taking it on.
std::u32string self_name(const Doc& doc, const Block& b) {
  if (std::u32string intro = introduced_name(doc, b); !intro.empty()) return intro;
  std::size_t p = skip_marks(doc, b.body, b.span.end);
  const LexHit open = answer_openers().match_at(doc.lower, p);
  if (!open) return {};
  p = skip_marks(doc, p + open.length, b.span.end);
  for (std::size_t len = 3; len >= 2; --len) {
    if (p + len > b.span.end) continue;
    const std::u32string_view cand = std::u32string_view(doc.text).substr(p, len);
    if (!full_han_name(cand)) continue;
    const std::size_t after = p + len;
    if (after == b.span.end || is_space(doc.text[after]) || is_punct(doc.text[after]) ||
        after_own_name().match_at(doc.text, after)) {
      return std::u32string(cand);
    }
  }
  return {};
}

// Words that may open a turn before the one addressed ("ok Priya…", "so Tom…").
const Lexicon& english_openers() {
  static const Lexicon lex{{U"ok", 1},  {U"okay", 1},  {U"so", 1},   {U"um", 1},    {U"uh", 1},
                           {U"and", 1}, {U"right", 1}, {U"then", 1}, {U"great", 1}, {U"thanks", 1}};
  return lex;
}

// What follows an English name that is spoken to: a question or a request.
const Lexicon& english_address() {
  // clang-format off
  static const Lexicon lex{
      {U"where", 1}, {U"what", 1}, {U"how", 1}, {U"when", 1}, {U"can", 1}, {U"could", 1}, {U"would", 1},
      {U"will", 1}, {U"please", 1}, {U"you", 1}, {U"any", 1}, {U"do", 1}, {U"did", 1}, {U"are", 1},
  };
  // clang-format on
  return lex;
}

// "ok Priya where are we on regression": a capitalised first name, then a question or a request.
std::u32string english_addressee(const Doc& doc, Span body) {
  std::size_t p = skip_marks(doc, body.start, body.end);
  for (int guard = 0; guard < 3; ++guard) {
    const LexHit h = english_openers().match_at(doc.lower, p);
    if (!h || p + h.length >= body.end || !is_space(doc.text[p + h.length])) break;
    p = skip_marks(doc, p + h.length, body.end);
  }
  std::size_t q = p;
  while (q < body.end && is_latin(doc.text[q])) ++q;
  if (q == p || !is_upper(doc.text[p]) || q - p < 2) return {};
  const std::u32string_view word = std::u32string_view(doc.text).substr(p, q - p);
  if (!plausible_latin_name(word)) return {};
  std::size_t r = q;
  while (r < body.end && (doc.text[r] == ',' || is_space(doc.text[r]))) ++r;
  const LexHit next = english_address().match_at(doc.lower, r);
  const bool asked = next && (r + next.length >= body.end || !is_latin(doc.text[r + next.length]));
  // "Vincent 那个告警的阈值 你这周三之前调一下": the name, then the turn speaks to 你.
  const bool spoken_to =
      !asked && r < body.end && is_han(doc.text[r]) &&
      std::u32string_view(doc.text).substr(r, body.end - r).find_first_of(U"你您") != std::u32string_view::npos;
  if (!asked && !spoken_to) return {};
  return std::u32string(word);
}

// "好 我 来 跟", "好的 我这边今天就开始弄", "yes I'll do that": a reply that accepts the work.
bool takes_it_on(const Doc& doc, const Block& reply, const NameBook& names) {
  const Span body{std::min(reply.body, reply.span.end), reply.span.end};
  std::size_t p = skip_marks(doc, body.start, body.end);
  if (!asker_named_at(doc, p, body.end, names).empty()) return true;  // "好的孙律 开庭前一周定稿"
  const LexHit open = answer_openers().match_at(doc.lower, p);
  if (!open) return false;
  p = skip_marks(doc, p + open.length, body.end);
  if (p >= body.end || !self_name(doc, reply).empty()) return true;
  return doc.text[p] == U'我' || starts_with_at(doc.lower, p, U"i'll") || starts_with_at(doc.lower, p, U"i will") ||
         body.end - body.start <= 8;
}

// "振宇 你…", "项晴这个你来": 你 or 您 right after a name, a pointing word between allowed.
bool spoken_to_right_after(const Doc& doc, std::size_t p, std::size_t end) {
  while (p < end && is_space(doc.text[p])) ++p;
  if (starts_with_at(doc.text, p, U"这个") || starts_with_at(doc.text, p, U"那个")) p += 2;
  while (p < end && is_space(doc.text[p])) ++p;
  return p < end && (doc.text[p] == U'你' || doc.text[p] == U'您') && !starts_with_at(doc.text, p + 1, U"们");
}

// Where the phrases of a spoken turn start: after each pause or mark ("好 最后 Vicky 有空的话…").
std::vector<std::size_t> pause_starts(const Doc& doc, Span body) {
  std::vector<std::size_t> starts{body.start};
  for (std::size_t i = body.start + 1; i < body.end && starts.size() < 24; ++i) {
    const char32_t before = doc.text[i - 1];
    if ((is_space(before) || is_punct(before)) && !is_space(doc.text[i]) && !is_punct(doc.text[i])) {
      starts.push_back(i);
    }
  }
  return starts;
}

// The person a turn opens by addressing: "小费 你…", "@王磊 …", "Rachel, can you…", "家豪 接口你这边…吗".
std::u32string addressee(const Doc& doc, const Block& b, const Block& reply, const NameBook& names) {
  const Span body{std::min(b.body, b.span.end), b.span.end};
  const OwnerFind s = subject_at(doc, body.start, body.end, names);
  if (s.kind != OwnerKind::kPerson || s.name.empty()) {
    if (std::u32string en = english_addressee(doc, body); !en.empty()) return en;
    // Someone spoken to or handed the work further in ("暑假 的 值班 表 滕老师 你 负责…", "王总让蒋丽娟…"):
    // only when the reply takes it on.
    OwnerFind inner = find_owner(doc, body, {body.start}, names);
    // "好 最后 Vicky 有空的话顺便…" / "好的": a phrase after a pause names the one who only accepts, unless
    // the reply says who it is itself ("大家好 我是车晓宇").
    bool phrase_owner = false;
    if (inner.kind != OwnerKind::kPerson) {
      inner = find_owner(doc, body, pause_starts(doc, body), names);
      phrase_owner = inner.kind == OwnerKind::kPerson;
    }
    // "…review 一下 Q4 的 pipeline Kelvin 你先说一下": someone spoken to further in, whatever the subject.
    if (inner.kind != OwnerKind::kPerson) inner = spoken_to_in(doc, body, names);
    if (inner.kind != OwnerKind::kPerson || inner.name.empty()) return {};
    // "振宇 你 by end of month 能 update 完吗": whoever is spoken to answers next, whatever they say.
    if (!spoken_to_right_after(doc, inner.name.end, body.end)) {
      if (!takes_it_on(doc, reply, names)) return {};
      const Span reply_body{std::min(reply.body, reply.span.end), reply.span.end};
      if (phrase_owner && (!self_name(doc, reply).empty() || reply_body.size() > 12)) return {};
    }
    return std::u32string(std::u32string_view(doc.text).substr(inner.name.start, inner.name.size()));
  }
  // "陶老师 我这边…", "孙律，我先汇报一下": a title form set off at the start is said to the one who answers.
  const std::u32string_view said = std::u32string_view(doc.text).substr(s.name.start, s.name.size());
  bool addressed = s.vocative || (title_form(said) && s.name.end < body.end &&
                                  (is_space(doc.text[s.name.end]) || is_punct(doc.text[s.name.end])));
  for (std::size_t i = s.name.end; !addressed && i < body.end; ++i) {
    addressed = doc.text[i] == U'你' || doc.text[i] == U'您' || doc.lower.compare(i, 4, U"you ") == 0;
  }
  if (!addressed) return english_addressee(doc, body);
  return std::u32string(std::u32string_view(doc.text).substr(s.name.start, s.name.size()));
}

}  // namespace

void add_self_named_speakers(const Doc& doc, const Segmentation& seg, Roster& roster) {
  for (const Block& b : seg.blocks) {
    if (!generic_speaker(b)) continue;
    if (const std::u32string name = self_name(doc, b); !name.empty()) {
      roster.add(name);
      roster.name_speaker(*b.speaker, name);
    }
  }
}

// "好 小简辛苦", "谢谢滕老师": a name thanked near the start of a turn.
std::u32string thanked_han_name(const Doc& doc, Span body, const NameBook& names) {
  std::size_t p = skip_marks(doc, body.start, body.end);
  if (const LexHit open = answer_openers().match_at(doc.lower, p)) p = skip_marks(doc, p + open.length, body.end);
  for (std::u32string_view word : {std::u32string_view(U"谢谢"), std::u32string_view(U"辛苦")}) {
    if (starts_with_at(doc.text, p, word)) {
      const std::size_t at = skip_marks(doc, p + word.size(), body.end);
      const std::size_t len = at < body.end ? name_at(doc.text, at, names) : 0;
      const std::size_t after = at + len;
      if (len && (after >= body.end || is_space(doc.text[after]) || is_punct(doc.text[after]) ||
                  starts_with_at(doc.text, after, U"了"))) {
        return std::u32string(std::u32string_view(doc.text).substr(at, len));
      }
      return {};
    }
  }
  std::size_t len = p < body.end ? name_at(doc.text, p, names) : 0;
  // "滕老师辛苦": a title form needs no roster entry to be thanked.
  for (std::size_t n = 4; !len && n >= 2; --n) {
    if (p + n <= body.end && title_form(std::u32string_view(doc.text).substr(p, n))) len = n;
  }
  if (!len) return {};
  std::size_t after = p + len;
  if (starts_with_at(doc.text, after, U"老师") || starts_with_at(doc.text, after, U"你")) {
    after += doc.text[after] == U'你' ? 1 : 2;
  }
  after = skip_marks(doc, after, body.end);
  if (starts_with_at(doc.text, after, U"辛苦") || starts_with_at(doc.text, after, U"谢谢") ||
      starts_with_at(doc.text, after, U"费心")) {
    return std::u32string(std::u32string_view(doc.text).substr(p, len));
  }
  return {};
}

// "thanks Maya", "brilliant thanks Tom": the one thanked at the start of a turn.
std::u32string thanked_name(const Doc& doc, const Block& b) {
  const Span body{std::min(b.body, b.span.end), b.span.end};
  const std::size_t end = std::min(body.end, body.start + 24);
  for (std::size_t i = body.start; i < end; ++i) {
    std::size_t p = std::u32string::npos;
    if (starts_with_at(doc.lower, i, U"thanks ")) p = i + 7;
    if (starts_with_at(doc.lower, i, U"thank you ")) p = i + 10;
    if (starts_with_at(doc.lower, i, U"cheers ")) p = i + 7;
    if (p == std::u32string::npos || (i > body.start && is_latin(doc.lower[i - 1]))) continue;
    std::size_t q = p;
    while (q < body.end && is_latin(doc.text[q])) ++q;
    if (q - p >= 2 && is_upper(doc.text[p]) && plausible_latin_name(std::u32string_view(doc.text).substr(p, q - p))) {
      return std::u32string(std::u32string_view(doc.text).substr(p, q - p));
    }
    return {};
  }
  return {};
}

// In lower-case speech, a capitalised name between lower-case words: "…so Jonas can you get me a draft",
// "…the renewal Claire i did it last year". With a request after it ("can you", "could you", "if you") it
// names the one who answers next; with "i" after it, the one just answered.
struct SpokenName {
  std::u32string name;
  bool asks = false;  // a request follows: the next speaker
};

SpokenName spoken_english_name(const Doc& doc, const Block& b) {
  const Span body{std::min(b.body, b.span.end), b.span.end};
  for (std::size_t i = body.start; i < body.end; ++i) {
    if (const Span lower = lower_case_name_asked(doc, body.start, i, body.end); !lower.empty()) {
      return SpokenName{std::u32string(std::u32string_view(doc.text).substr(lower.start, lower.size())), true};
    }
  }
  for (std::size_t i = body.start + 2; i < body.end; ++i) {
    if (!is_upper(doc.text[i]) || doc.text[i - 1] != ' ' || !is_latin(doc.text[i - 2]) || is_upper(doc.text[i - 2])) {
      continue;
    }
    std::size_t q = i;
    while (q < body.end && is_latin(doc.text[q])) ++q;
    const std::u32string_view word = std::u32string_view(doc.text).substr(i, q - i);
    if (q - i < 2 || q >= body.end || doc.text[q] != ' ' || !plausible_latin_name(word)) continue;
    const std::u32string_view rest = std::u32string_view(doc.lower).substr(q + 1);
    for (std::u32string_view ask : {U"can you", U"could you", U"if you", U"would you", U"will you"}) {
      if (rest.starts_with(ask)) return SpokenName{std::u32string(word), true};
    }
    if (rest.starts_with(U"i ")) return SpokenName{std::u32string(word), false};
    // "…this is urgent Raj get the engineer in", "…for line two Niamh Mr Kowalczyk wants that done": a name
    // said before an order or before whoever wants it done speaks to the one who answers.
    const LexHit verb = words::action_cues().match_at(doc.lower, q + 1);
    if ((verb && verb.tag == words::kStrongVerb) || rest.starts_with(U"please ") ||
        (english_honorific_length(
             std::u32string_view(doc.text).substr(q + 1, std::min<std::size_t>(8, body.end - q - 1))) &&
         q + 4 < body.end)) {
      return SpokenName{std::u32string(word), true};
    }
  }
  return {};
}

// "那 speaker 这块呢 Lydia", "进度怎么样了 小简？": a turn that ends by naming someone hands the floor to them.
std::u32string closing_addressee(const Doc& doc, const Block& b, const NameBook& names) {
  const Span body{std::min(b.body, b.span.end), b.span.end};
  std::size_t end = body.end;
  while (end > body.start && (is_space(doc.text[end - 1]) || is_punct(doc.text[end - 1]))) --end;
  std::size_t start = end;
  if (start > body.start && is_latin(doc.text[start - 1])) {
    while (start > body.start && is_latin(doc.text[start - 1])) --start;
    const std::u32string_view word = std::u32string_view(doc.text).substr(start, end - start);
    if (end - start < 2 || !is_upper(word[0]) || !plausible_latin_name(word)) return {};
  } else {
    while (start > body.start && end - start < 4 && is_han(doc.text[start - 1])) --start;
    // The whole last word, and nothing but a name: "后勤的滕老师" is no one spoken to.
    if (start > body.start && is_han(doc.text[start - 1])) return {};
    if (start == end || name_at(doc.text, start, names) != end - start) return {};
  }
  // Set off after a question ("…呢 Lydia", "…吗？小简"): a name after a statement is more often its object.
  // A turn of a name alone is a call, not a question to answer.
  if (start == body.start || !(is_space(doc.text[start - 1]) || is_punct(doc.text[start - 1]))) return {};
  std::size_t q = start;
  while (q > body.start && is_space(doc.text[q - 1])) --q;
  static constexpr std::u32string_view kAsked = U"呢吗？?，,";
  if (q == body.start || kAsked.find(doc.text[q - 1]) == std::u32string_view::npos) return {};
  return std::u32string(std::u32string_view(doc.text).substr(start, end - start));
}

// "好的孙律 开庭前一周定稿": a reply that opens by naming the one it answers.
std::u32string answered_name(const Doc& doc, const Block& reply, const NameBook& names) {
  const Span body{std::min(reply.body, reply.span.end), reply.span.end};
  const std::size_t p = skip_marks(doc, body.start, body.end);
  if (const Span asker = asker_named_at(doc, p, body.end, names); !asker.empty()) {
    return std::u32string(std::u32string_view(doc.text).substr(asker.start, asker.size()));
  }
  return {};
}

// "行长 那个 总行新的系统下个月上线", "理事长 我问一下…", "欧阳护士长 人差不多齐了": a turn that opens by
// calling someone by their post alone speaks to the one who answers it.
std::u32string opening_post(const Doc& doc, const Block& b) {
  const Span body{std::min(b.body, b.span.end), b.span.end};
  const std::size_t p = skip_marks(doc, body.start, body.end);
  std::size_t q = p;
  while (q < body.end && q < p + 6 && is_han(doc.text[q])) ++q;
  if (q == p || q >= body.end || !(is_space(doc.text[q]) || is_punct(doc.text[q]))) return {};
  const std::u32string_view word = std::u32string_view(doc.text).substr(p, q - p);
  if (word.size() < 2 || word == U"同学") return {};
  static const Lexicon kHeads{{U"理事长", 1}, {U"会长", 1}, {U"园长", 1}, {U"馆长", 1}, {U"社长", 1}, {U"村长", 1}};
  const bool post = name_words::title_words().match_at(word, 0).length == word.size() ||
                    kHeads.match_at(word, 0).length == word.size() ||
                    title_before(word, 0, word.size()) == word.size() || title_form(word);
  return post ? std::u32string(word) : std::u32string();
}

void learn_addressed_speakers(const Doc& doc, const Segmentation& seg, Roster& roster) {
  const auto& blocks = seg.blocks;
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
    const Block& ask = blocks[i];
    const Block& reply = blocks[i + 1];
    if (generic_speaker(ask) && reply.speaker && *ask.speaker != *reply.speaker) {
      if (const std::u32string asker = answered_name(doc, reply, seg.names); !asker.empty()) {
        roster.name_speaker(*ask.speaker, asker);
      } else if (const std::u32string thanked = thanked_name(doc, reply); !thanked.empty()) {
        roster.name_speaker(*ask.speaker, thanked);  // "brilliant thanks Maya": Maya spoke last
      } else if (const std::u32string han =
                     thanked_han_name(doc, Span{std::min(reply.body, reply.span.end), reply.span.end}, seg.names);
                 !han.empty()) {
        roster.name_speaker(*ask.speaker, han);
      } else if (const SpokenName said = spoken_english_name(doc, reply); !said.name.empty() && !said.asks) {
        roster.name_speaker(*ask.speaker, said.name);
      }
    }
    if (ask.speaker && generic_speaker(reply) && *ask.speaker != *reply.speaker) {
      if (const SpokenName said = spoken_english_name(doc, ask); said.asks)
        roster.name_speaker(*reply.speaker, said.name);
    }
    if (!ask.speaker || !generic_speaker(reply) || *ask.speaker == *reply.speaker) continue;
    std::u32string name = addressee(doc, ask, reply, seg.names);
    if (name.empty()) name = closing_addressee(doc, ask, seg.names);
    // A unit addressed ("采购部 这个周四之前…") may answer through anyone; only a person names a speaker.
    if (name.empty() || is_generic_label(name) || unit_name_length(name, 0) == name.size()) continue;
    roster.name_speaker(*reply.speaker, name);
  }
  // A post said alone names only a label that nothing else has named: "园长" is no second name of 柏园长.
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
    const Block& ask = blocks[i];
    const Block& reply = blocks[i + 1];
    if (!ask.speaker || !generic_speaker(reply) || *ask.speaker == *reply.speaker) continue;
    if (roster.resolve(*reply.speaker) != *reply.speaker) continue;
    if (const std::u32string post = opening_post(doc, ask); !post.empty()) roster.name_speaker(*reply.speaker, post);
  }
}

}  // namespace tessaly::analysis
