#include "analysis/task_shapes.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "analysis/lexicon.hpp"
#include "analysis/owners.hpp"

namespace tessaly::analysis {
namespace {

bool one_of(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// A run of letters, digits and apostrophes ("i'll", "anyone's"), by position in the lower-cased text.
struct Token {
  Span span;
  std::u32string_view word;
};

bool token_char(char32_t c) { return is_word_char(c) || c == U'\u2019'; }

// The first words of a span, enough for every shape read here, kept off the heap: this runs for every candidate.
class Tokens {
 public:
  static constexpr std::size_t kMost = 48;
  std::size_t size() const { return size_; }
  const Token& operator[](std::size_t k) const { return items_[k]; }
  bool push(Token t) {
    if (size_ == kMost) return false;
    items_[size_++] = t;
    return true;
  }

 private:
  std::array<Token, kMost> items_{};
  std::size_t size_ = 0;
};

Tokens tokens_of(const Doc& doc, Span s) {
  Tokens out;
  const std::u32string_view lower(doc.lower);
  for (std::size_t i = s.start; i < s.end;) {
    if (!token_char(lower[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.end && token_char(lower[j])) ++j;
    if (!out.push(Token{Span{i, j}, lower.substr(i, j - i)})) break;
    i = j;
  }
  return out;
}

bool in_words(std::u32string_view w, std::initializer_list<std::u32string_view> words) {
  for (std::u32string_view x : words) {
    if (w == x) return true;
  }
  return false;
}

// "anyone's" → "anyone", "i'll" → "i": the word before a clitic.
std::u32string_view base_word(std::u32string_view w, std::u32string_view* clitic = nullptr) {
  for (std::size_t k = 0; k < w.size(); ++k) {
    if (w[k] == '\'' || w[k] == U'\u2019') {
      if (clitic) *clitic = w.substr(k + 1);
      return w.substr(0, k);
    }
  }
  if (clitic) *clitic = {};
  return w;
}

bool person_word(std::u32string_view w) {
  return in_words(w, {U"i", U"you", U"he", U"she", U"we", U"they", U"anyone", U"anybody", U"someone", U"somebody",
                      U"everyone", U"whoever", U"either"});
}

// A name as written: a capital letter that does not open a common word.
bool named(const Doc& doc, const Token& t) {
  if (!is_upper(doc.text[t.span.start])) return false;
  return !in_words(t.word, {U"it", U"this", U"that", U"there", U"what", U"which", U"who", U"the", U"a", U"an", U"if",
                            U"when", U"and", U"but", U"so", U"then", U"also", U"next", U"everything"});
}

bool disposal_at(const Doc& doc, std::size_t i, Span unit) {
  const std::u32string_view t(doc.text);
  if (t[i] != U'把' || i + 3 > unit.end) return false;
  // "一把椅子", "这把钥匙": a measure word; "把握", "把关", "把手": words of their own.
  if (i > unit.start && (is_digit(t[i - 1]) || one_of(t[i - 1], U"一两几这那每哪整半"))) return false;
  if (!is_han(t[i + 1]) || one_of(t[i + 1], U"握关手持柄戏式控脉门守玩酒")) return false;
  return is_han(t[i + 2]) || is_space(t[i + 2]) || is_latin(t[i + 2]) || is_digit(t[i + 2]);
}

bool measured_at(const Doc& doc, std::size_t i, Span unit) {
  const std::u32string_view t(doc.text);
  if (i == unit.start || i + 1 >= unit.end || !is_han(t[i - 1])) return false;
  const char32_t before = t[i - 1];
  if (t[i] == U'一') {
    if (!one_of(t[i + 1], U"下遍趟次篇份轮")) return false;
    // "这一次", "上一次", "第一次": which time, not how much; "一下子", "一下午", "一次性": other words.
    if (one_of(before, U"这那每上下第哪同任唯统万之其再又")) return false;
    return !(i + 2 < unit.end && one_of(t[i + 2], U"子午性"));
  }
  if (t[i] == U'个') {  // "列个清单", "打个电话": a verb with 个 before its object
    if (one_of(before, U"一二两三四五六七八九十百千万几这那哪每各整某个有是半俩第")) return false;
    return is_han(t[i + 1]);
  }
  return false;
}

bool to_verb_in(const Doc& doc, const Tokens& toks) {
  for (std::size_t k = 1; k < toks.size() && k <= 7; ++k) {
    if (toks[k].word != U"to" || k + 1 >= toks.size()) continue;
    // "due to", "moved to", "back to": "to" as a preposition.
    if (in_words(toks[k - 1].word,
                 {U"due",     U"used",     U"according", U"able",   U"back",   U"close", U"next",   U"up",
                  U"down",    U"related",  U"similar",   U"access", U"from",   U"prior", U"thanks", U"talk",
                  U"talked",  U"spoke",    U"went",      U"go",     U"goes",   U"come",  U"came",   U"moved",
                  U"changed", U"compared", U"added",     U"went",   U"listen", U"sent"}))
      continue;
    const Token& next = toks[k + 1];
    if (is_digit(doc.lower[next.span.start]) || named(doc, next)) continue;
    if (in_words(next.word,
                 {U"the", U"a",   U"an",    U"this",  U"that", U"these", U"those", U"my",  U"your", U"his",
                  U"her", U"our", U"their", U"its",   U"it",   U"him",   U"them",  U"me",  U"us",   U"you",
                  U"all", U"any", U"some",  U"every", U"each", U"be",    U"date",  U"and", U"or",   U"whom"}))
      continue;
    return true;
  }
  return false;
}

bool will_verb_in(const Doc& doc, const Tokens& toks) {
  for (std::size_t k = 0; k < toks.size(); ++k) {
    std::u32string_view clitic;
    const std::u32string_view base = base_word(toks[k].word, &clitic);
    bool promise = false;
    if (clitic == U"ll") {
      promise = person_word(base) && base != U"everyone";
    } else if (toks[k].word == U"will" && k > 0) {
      const Token& who = toks[k - 1];
      promise = (person_word(who.word) && who.word != U"everyone") || named(doc, who);
    }
    if (!promise) continue;
    std::size_t v = k + 1;
    while (v < toks.size() && in_words(toks[v].word, {U"also", U"then", U"just", U"now", U"first", U"still"})) ++v;
    if (v >= toks.size()) return false;
    if (in_words(toks[v].word,
                 {U"be", U"have", U"not", U"probably", U"maybe", U"see", U"think", U"let", U"need", U"want", U"try"}))
      continue;
    return true;
  }
  return false;
}

// The word after "you" (past a softener) is what is asked: a verb by its place, unless it asks for no work.
bool verb_after(const Tokens& toks, std::size_t v) {
  while (v < toks.size() && in_words(toks[v].word, {U"also", U"please", U"just", U"maybe", U"possibly", U"quickly"}))
    ++v;
  return v < toks.size() && !is_digit(toks[v].word.front()) &&
         !in_words(toks[v].word, {U"be", U"have", U"not", U"see", U"hear", U"think", U"believe", U"imagine", U"guess",
                                  U"tell", U"explain", U"say", U"confirm", U"remind", U"give", U"help", U"ask"});
}

bool asks_you_in(const Tokens& toks) {
  for (std::size_t k = 0; k + 2 < toks.size(); ++k) {
    if (!in_words(toks[k].word, {U"can", U"could", U"would", U"will"})) continue;
    if (!in_words(toks[k + 1].word, {U"you", U"someone", U"somebody"})) continue;
    if (verb_after(toks, k + 2)) return true;
  }
  return false;
}

// At i, a 你/您 that asks for work: "你能不能带…", "你可以先写个方案"; "你能来吗" and "你可以的" do not.
bool asks_you_zh_at(const Doc& doc, std::size_t i, std::size_t end) {
  // clang-format off
  static const Lexicon modal{
      {U"你能不能", 1}, {U"你能否", 1}, {U"你可不可以", 1}, {U"你可以", 1}, {U"你能", 1}, {U"您能不能", 1}, {U"您能否", 1},
      {U"您可以", 1}, {U"你方便", 1}, {U"您方便", 1},
  };
  // clang-format on
  const LexHit h = modal.match_at(doc.lower, i);
  if (!h) return false;
  std::size_t p = i + h.length;
  while (p < end && is_space(doc.text[p])) ++p;
  return p + 1 < end && is_han(doc.text[p]) && !one_of(doc.text[p], U"的吗呢吧啊了是");
}

// At i (a 有 or 得 inside s): "有空的话", "有时间", "得空", the doer's spare time, said in Chinese the same way every
// time. Not "没有时间" (no time at all), "有空调", "有空间".
bool low_key_zh_at(const Doc& doc, std::size_t i, Span s) {
  const std::u32string_view lower(doc.lower);
  if ((lower[i] != U'有' && lower[i] != U'得') || i + 1 >= s.end || (i > s.start && lower[i - 1] == U'没'))
    return false;
  if (starts_with_at(lower, i + 1, U"时间")) return true;
  return lower[i + 1] == U'空' && !(i + 2 < s.end && (lower[i + 2] == U'调' || lower[i + 2] == U'间'));
}

bool low_key_in_english(const Doc& doc, const Tokens& toks) {
  for (std::size_t k = 0; k + 2 < toks.size(); ++k) {
    if (!in_words(toks[k].word, {U"if", U"when", U"whenever"})) continue;
    // "if time permits", "if time allows"
    if (toks[k + 1].word == U"time" && in_words(toks[k + 2].word, {U"permits", U"allows"})) return true;
    std::u32string_view clitic;
    const std::u32string_view who = base_word(toks[k + 1].word, &clitic);
    if (!person_word(who) && !named(doc, toks[k + 1])) continue;
    // "if he has time", "if anyone's got a spare moment", "when she's free", "if you get the chance"
    bool has = clitic == U"s" || clitic == U"re";
    for (std::size_t j = k + 2; j < toks.size() && j <= k + 6; ++j) {
      const std::u32string_view w = toks[j].word;
      if (in_words(w, {U"has", U"have", U"gets", U"get", U"got", U"is", U"are", U"finds", U"find"})) {
        has = true;
      } else if (has && in_words(w, {U"time", U"chance", U"moment", U"minute", U"spare", U"free", U"bandwidth"})) {
        return true;
      }
    }
  }
  return false;
}

bool has_latin(const Doc& doc, Span s) {
  for (std::size_t i = s.start; i < s.end; ++i) {
    if (is_latin(doc.text[i])) return true;
  }
  return false;
}

}  // namespace

bool polite_if(const Doc& doc, Span s) {
  if (!has_latin(doc, s)) return false;
  const Tokens toks = tokens_of(doc, s);
  for (std::size_t k = 0; k + 3 < toks.size(); ++k) {
    if (toks[k].word != U"if") continue;
    if (in_words(toks[k + 1].word, {U"you'd", U"you’d"}) && verb_after(toks, k + 2)) return true;
    if (toks[k + 1].word == U"you" && in_words(toks[k + 2].word, {U"could", U"can", U"would"}) &&
        verb_after(toks, k + 3))
      return true;
  }
  return false;
}

bool low_key_condition(const Doc& doc, Span s) {
  for (std::size_t i = s.start; i < s.end; ++i) {
    if (low_key_zh_at(doc, i, s)) return true;
  }
  return has_latin(doc, s) && low_key_in_english(doc, tokens_of(doc, s));
}

TaskShapes read_shapes(const Doc& doc, Span unit) {
  TaskShapes s;
  bool latin = false;
  bool spare_time = false;
  for (std::size_t i = unit.start; i < unit.end; ++i) {
    const char32_t c = doc.text[i];
    if (c < U'一') {  // every sign below is a Han character, all at or above 一 (U+4E00)
      latin = latin || is_latin(c);
      continue;
    }
    if (c == U'把') s.disposal = s.disposal || disposal_at(doc, i, unit);
    if (c == U'一' || c == U'个') s.measured = s.measured || measured_at(doc, i, unit);
    if (c == U'你' || c == U'您') s.asks_you = s.asks_you || asks_you_zh_at(doc, i, unit.end);
    if (c == U'有' || c == U'得') spare_time = spare_time || low_key_zh_at(doc, i, unit);
  }
  s.low_key = spare_time;
  if (latin) {
    const Tokens toks = tokens_of(doc, unit);
    s.to_verb = to_verb_in(doc, toks);
    s.will_verb = will_verb_in(doc, toks);
    s.asks_you = s.asks_you || asks_you_in(toks);
    s.low_key = s.low_key || low_key_in_english(doc, toks);
  }
  return s;
}

std::size_t speaker_takes_on(const Doc& doc, Span clause) {
  constexpr std::size_t kTopic = 8;  // "鑫达那家", "防滑垫的尺寸": a short object said before the speaker
  const std::u32string_view t(doc.text);
  for (std::size_t i = clause.start; i < clause.end && i <= clause.start + kTopic; ++i) {
    if (t[i] != U'我') continue;
    // Not the one acted on ("发给我", "跟我", "把我") and not the room (我们) or an opinion (我觉得, 我想).
    if (i > clause.start && one_of(t[i - 1], U"自忘给让叫帮找问和跟对替向被把发交报传知诉醒请催带陪")) return kNowhere;
    if (i + 1 >= clause.end) return kNowhere;
    const char32_t next = t[i + 1];
    return (is_han(next) || is_space(next)) && !one_of(next, U"们的觉认感想猜是也说不没还已被") ? i : kNowhere;
  }
  return kNowhere;
}

bool adds_task(const Doc& doc, Span clause) {
  // clang-format off
  static const Lexicon openers{
      {U"另外", 1}, {U"有空的话", 1}, {U"有时间的话", 1}, {U"有空", 1}, {U"有时间", 1},
  };
  // clang-format on
  std::size_t p = clause.start;
  while (p < clause.end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
  return static_cast<bool>(openers.match_at(doc.lower, p));
}

}  // namespace tessaly::analysis
