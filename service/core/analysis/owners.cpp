#include "analysis/owners.hpp"

#include <algorithm>

#include "analysis/english_owners.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/mixed_script.hpp"
#include "analysis/name_words.hpp"
#include "analysis/owner_forms.hpp"
#include "analysis/owner_words.hpp"
#include "analysis/roster.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

using owner_words::after_subject;
using owner_words::assigners;
using owner_words::first_person;
using owner_words::phrase_tail;

std::size_t skip_spaces(std::u32string_view t, std::size_t i, std::size_t end) {
  while (i < end && is_space(t[i])) ++i;
  return i;
}

// Fillers and connectors that may stand before a subject ("那我来", "嗯，张伟", "OK so Tom will").
std::size_t skip_openers(const Doc& doc, std::size_t i, std::size_t end) {
  // Asked of every clause and subject: the lists fetched once.
  static const Lexicon& fillers = words::fillers();
  static const Lexicon& connectors = words::connectors();
  static const Lexicon& hedges = words::hedges();
  static const Lexicon& replies = words::replies();
  for (int guard = 0; guard < 8; ++guard) {
    // White space, punctuation and symbols such as emoji ("好的👍 我负责...").
    while (i < end && !is_han(doc.text[i]) && !is_word_char(doc.text[i]) && doc.text[i] != '@' &&
           doc.text[i] != U'＠') {
      ++i;
    }
    LexHit h = fillers.match_at(doc.lower, i);
    if (!h) h = connectors.match_at(doc.lower, i);
    if (!h) h = hedges.match_at(doc.lower, i);                      // "Maybe I'll...", "可能我来..."
    if (!h) h = LexHit{low_key_condition_length(doc.lower, i), 1};  // "有空的话 Ansel 顺手…"
    if (!h) {  // "行 那小刘你…", "好，张伟…": a reply set off before the subject
      const LexHit r = replies.match_at(doc.lower, i);
      if (r && i + r.length < end && (is_space(doc.text[i + r.length]) || is_punct(doc.text[i + r.length]))) h = r;
    }
    if (!h || i + h.length > end) break;
    if (doc.lower[i] == U'我' || doc.lower[i] == U'把') break;
    i += h.length;
    while (i < end && (doc.lower[i] == U'，' || doc.lower[i] == ',')) ++i;
  }
  return skip_spaces(doc.lower, i, end);
}

// Extends a phrase over a following 负责/来/会 unless the unit ends there ("登录由张伟负责" keeps its object).
std::size_t extend_tail(const Doc& doc, std::size_t p, std::size_t end, bool always) {
  const LexHit tail = phrase_tail().match_at(doc.text, p);
  if (!tail || p + tail.length > end) return p;
  const std::size_t after = p + tail.length;
  if (always) return after;
  // "张伟负责前端": keep 负责 when no verb follows, so that the title still says what.
  if (words::responsibility_lexicon().match_at(doc.text, p)) {
    // A verb within a few characters ("负责尽快上线", "负责明天整理") makes 负责 part of the owner phrase.
    for (std::size_t q = after; q < end && q < after + 6 && !is_punct(doc.text[q]);) {
      const LexHit v = words::action_cues().match_at(doc.lower, q);
      if (v && v.tag == words::kStrongVerb) return after;
      q += v ? v.length : 1;  // "负责性能测试": a noun that holds a verb is no verb
    }
    return p;
  }
  return after;
}

std::size_t at_name_length(const Doc& doc, std::size_t i, std::size_t end) {
  std::size_t j = i;
  // "@dev.k", "@Sam.O": a handle with a dot inside is one name; a dot before a space ends the sentence.
  while (j < end && j - i < 20 && !is_space(doc.text[j]) &&
         (!is_punct(doc.text[j]) ||
          (doc.text[j] == '.' && j > i && is_latin(doc.text[j - 1]) && j + 1 < end && is_latin(doc.text[j + 1])))) {
    ++j;
  }
  // "@C. Romano": an initial and a surname.
  if (j == i + 1 && is_upper(doc.text[i]) && j + 2 < end && doc.text[j] == '.' && doc.text[j + 1] == ' ' &&
      is_upper(doc.text[j + 2])) {
    j += 2;
    while (j < end && is_latin(doc.text[j])) ++j;
  }
  return j - i;
}

// "@3班 钱晓东", "@人事部 方主管": a class or unit mentioned, then the person in it after a space.
Span person_after_mentioned_post(const Doc& doc, Span m, std::size_t end) {
  if (m.end + 2 >= end || doc.text[m.end] != ' ') return {};
  const std::size_t len = at_name_length(doc, m.end + 1, end);
  if (len < 2) return {};
  const std::u32string joined = doc.text.substr(m.start, m.end + 1 + len - m.start);
  if (post_before_person(joined) != m.size() + 1) return {};
  return Span{m.end + 1, m.end + 1 + len};
}

// "@解放路店-小潘": the person after the unit.
Span mention_at(const Doc& doc, std::size_t i, std::size_t end) {
  std::size_t len = at_name_length(doc, i, end);
  if (len == 0) return {};
  std::size_t j = i + len;
  Span m{i, j};
  if (j + 1 < end && (doc.text[j] == '-' || doc.text[j] == U'－' || doc.text[j] == U'·')) {
    if (const std::size_t more = at_name_length(doc, j + 1, end);
        more > 0 && !name_before_post_length(std::u32string_view(doc.text).substr(i, j + 1 + more - i))) {
      m = Span{j + 1, j + 1 + more};  // "@客房-Kiko"; "@阿Fay-礼宾" keeps the name before the post
    }
  }
  // "@2班-Miss 孔": an English honorific with a Chinese surname after a space.
  const std::u32string_view said = std::u32string_view(doc.text).substr(m.start, m.size());
  if (const Span person = person_after_mentioned_post(doc, m, end); !person.empty()) return person;
  if (m.end + 1 < end && doc.text[m.end] == ' ' && is_han(doc.text[m.end + 1]) &&
      english_honorific_length(std::u32string(said) + U" ") == m.size() + 1) {
    m.end += 2;
  }
  return m;
}

// "传播组关婷起草…", "采购部佘宏牵头…": a unit written together with the person in it who does the work.
Span person_after_unit_at(const Doc& doc, std::size_t i, std::size_t end, const NameBook& names) {
  if (i >= end || !is_han(doc.text[i])) return {};
  std::size_t unit = unit_name_length(doc.text, i);
  if (unit == 0 || i + unit >= end || !is_han(doc.text[i + unit])) return {};
  if (doc.text[i + unit] == U'的') ++unit;  // "体育组的万老师"
  const std::size_t len = name_at(doc.text, i + unit, names);
  if (len < 2 || i + unit + len > end || unit_name_length(doc.text, i + unit) == len) return {};
  const std::u32string_view n = std::u32string_view(doc.text).substr(i + unit, len);
  if (!plausible_han_name(n) && names.known_at(doc.text, i + unit) != len) return {};
  return Span{i + unit, i + unit + len};
}

OwnerFind person(Span name, Span phrase, bool commitment) {
  return OwnerFind{OwnerKind::kPerson, name, phrase, commitment, false};
}

// "[the] <one or two words> team|department|office|group" before " to " or " will" (or any one or two words
// after "Action:"): the unit's name, without "the".
Span english_unit_at(const Doc& doc, std::size_t i, std::size_t end, bool after_action) {
  std::size_t p = i;
  if (starts_with_at(doc.lower, p, U"the ")) p += 4;
  const std::size_t from = p;
  for (int words = 0; words < 3 && p < end; ++words) {
    std::size_t q = p;
    while (q < end &&
           (is_latin(doc.text[q]) || (doc.text[q] == '-' && q > p && q + 1 < end && is_latin(doc.text[q + 1]))))
      ++q;
    if (q == p) return {};
    const std::u32string_view w = std::u32string_view(doc.lower).substr(p, q - p);
    // "Platform on-call to add an alert": the post on duty, like a team.
    const bool unit_word = w == U"team" || w == U"department" || w == U"office" || w == U"group" || w == U"desk" ||
                           w == U"crew" || w == U"on-call";
    const std::u32string_view rest = std::u32string_view(doc.lower).substr(q);
    // "the events team needs to send…", "Facilities should…": what a unit is asked or bound to do.
    const bool verb_next = rest.starts_with(U" to ") || rest.starts_with(U" will ") ||
                           (unit_word && (rest.starts_with(U" needs to ") || rest.starts_with(U" need to ") ||
                                          rest.starts_with(U" should ") || rest.starts_with(U" must ") ||
                                          rest.starts_with(U" has to ") || rest.starts_with(U" is to ")));
    if (verb_next && (unit_word || (after_action && words <= 1))) return Span{from, q};
    if (q >= end || doc.text[q] != ' ') return {};
    p = q + 1;
  }
  return {};
}

// A name just before q (where 负责/牵头/跟进 starts): known names first, then the heuristic, longest first.
std::size_t name_ending_at(const Doc& doc, std::size_t start, std::size_t q, const NameBook& names) {
  const std::size_t known = names.known_ending_at(doc.text, start, q);
  // "区文化馆负责…": a unit's whole name, longest first, before a name that hides inside it ("文化馆").
  for (std::size_t len = std::min<std::size_t>(7, q - start); len >= 3 && len > known; --len) {
    if (unit_name_length(doc.text, q - len) == len) return len;
  }
  if (known) return known;
  for (std::size_t len = 4; len >= 2; --len) {
    if (q < start + len) continue;
    if (plausible_han_name(std::u32string_view(doc.text).substr(q - len, len))) return len;
  }
  return 0;
}

std::size_t co_owner_end(const Doc& doc, std::size_t p, std::size_t end, const NameBook& names) {
  const std::size_t start = p;
  for (int guard = 0; guard < 4 && p < end; ++guard) {
    const char32_t c = doc.text[p];
    std::size_t gap = 0;
    if (c == U'和' || c == U'与' || c == U'跟' || c == U'、' || c == U'同')
      gap = 1;
    else if (starts_with_at(doc.lower, p, U" and "))
      gap = 5;
    else if (starts_with_at(doc.lower, p, U", "))
      gap = 2;
    if (gap == 0) break;
    const std::size_t len = name_at(doc.text, p + gap, names);
    if (!len || p + gap + len > end) break;
    p += gap + len;
  }
  if (p > start && (starts_with_at(doc.text, p, U"一起") || starts_with_at(doc.text, p, U"共同"))) p += 2;
  return std::min(p, end);
}

// "让小简六一儿童节前…", "请老邰明天…": after a word that hands over work, 小/老 and a surname name the one it
// goes to whatever follows them.
Span short_form_handed_work(const Doc& doc, std::size_t assigner, std::size_t at, std::size_t end) {
  static constexpr std::u32string_view kHands = U"让请叫由派麻";
  if (kHands.find(doc.text[assigner]) == std::u32string_view::npos || at + 2 > end) return {};
  // "麻烦于工顺便…": a surname that words share, with a title, is still someone.
  if (may_be_surname(doc.text[at])) {
    if (const LexHit t = name_words::title_words().match_at(doc.text, at + 1); t && at + 1 + t.length <= end) {
      return Span{at, at + 1 + t.length};
    }
  }
  // "让阿K 这周四前…": 阿 and a letter or two.
  if (doc.text[at] == U'阿' && is_upper(doc.text[at + 1])) {
    std::size_t q = at + 1;
    while (q < end && q < at + 5 && is_latin(doc.text[q])) ++q;
    if (q == end || !is_latin(doc.text[q])) return Span{at, q};
  }
  if ((doc.text[at] != U'小' && doc.text[at] != U'老') ||
      !plausible_han_name(std::u32string_view(doc.text).substr(at, 2))) {
    return {};
  }
  if (at + 2 < end && (doc.text[at + 2] == U'心' || doc.text[at + 2] == U'时')) return {};
  return Span{at, at + 2};
}

// "阎凤你安排 防疫站来的前一天分好群": the one spoken to arranges it; what follows the pause is no one handed
// the work.
bool arranged_by_addressee(const Doc& doc, std::size_t from, std::size_t i, std::size_t length) {
  if (!starts_with_at(doc.text, i, U"安排") || i + length >= doc.text.size()) return false;
  const char32_t after = doc.text[i + length];
  if (!is_space(after) && !is_punct(after)) return false;
  std::size_t b = i;
  while (b > from && is_space(doc.text[b - 1])) --b;
  return b > from && (doc.text[b - 1] == U'你' || doc.text[b - 1] == U'您');
}

bool spoken_to_before(const Doc& doc, std::size_t from, std::size_t i) {
  return std::u32string_view(doc.text).substr(from, i - from).find_first_of(U"你您") != std::u32string_view::npos;
}

bool later_mention_spoken_to(const Doc& doc, std::size_t from, std::size_t end) {
  for (std::size_t j = from; j + 1 < end; ++j) {
    if (doc.text[j] != '@' && doc.text[j] != U'＠') continue;
    const Span m = mention_at(doc, j + 1, end);
    if (m.empty()) continue;
    std::size_t p = m.end;
    while (p < end && is_space(doc.text[p])) ++p;
    if (p < end && (doc.text[p] == U'你' || doc.text[p] == U'您')) return true;
  }
  return false;
}

// "配合", "的人配合", "那边协助": after the one a request names, words that make them a helper.
bool only_assists(const Doc& doc, std::size_t p, std::size_t end) {
  while (p < end && is_space(doc.text[p])) ++p;
  for (std::u32string_view w :
       {std::u32string_view(U"的人"), std::u32string_view(U"那边"), std::u32string_view(U"一起")}) {
    if (starts_with_at(doc.text, p, w)) p += w.size();
  }
  return p + 2 <= end && (starts_with_at(doc.text, p, U"配合") || starts_with_at(doc.text, p, U"协助"));
}

OwnerFind explicit_assignment(const Doc& doc, Span unit, const NameBook& names) {
  // Asked at every position of the unit: the lexicons once, not a call for each.
  const Lexicon& assigning = assigners();
  const Lexicon& responsibility = words::responsibility_lexicon();
  for (std::size_t i = unit.start; i < unit.end; ++i) {
    const char32_t c = doc.text[i];
    if (c == '@' || c == U'＠') {
      const Span m = mention_at(doc, i + 1, unit.end);
      if (!m.empty() && words::group_subjects().match_at(doc.lower, m.start).length == m.size()) {
        return OwnerFind{OwnerKind::kGroup, {}, Span{i, m.end}, false};  // "@所有人"
      }
      // "@Vivian 片尾的 BGM…我有空的时候再找个替换的": the one mentioned is told; the speaker takes the work.
      if (speaker_acts_after(doc.text, doc.lower, m.end, unit.end)) {
        return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, m.end}, false, false};
      }
      // "@佟丽 市场部说今天寄出 @小樊 你确认一下单号": the later one, spoken to, is asked.
      if (!m.empty() && later_mention_spoken_to(doc, m.end, unit.end)) continue;
      if (!m.empty()) return person(m, Span{i, m.end}, false);
      continue;
    }
    if (const LexHit a = assigning.match_at(doc.lower, i);
        a && i + a.length < unit.end && !arranged_by_addressee(doc, unit.start, i, a.length)) {
      const std::size_t at = skip_spaces(doc.lower, i + a.length, unit.end);
      if (words::group_subjects().match_at(doc.lower, at).tag == 1) {
        // "要求各部门月底前提交，本部由曹蕾汇总": a later 由 names who does it here.
        for (std::size_t j = at; j + 1 < unit.end; ++j) {
          if (doc.text[j] != U'由') continue;
          if (const std::size_t len = name_at(doc.text, j + 1, names); len && j + 1 + len < unit.end) {
            return person(Span{j + 1, j + 1 + len}, Span{j, extend_tail(doc, j + 1 + len, unit.end, true)}, true);
          }
        }
        return OwnerFind{OwnerKind::kGroup, {}, {}, false};
      }
      // "交给我吧", "让我来": the speaker takes it.
      // "小池 你 十五号 之前 交 给 我" hands the result to the speaker: the one spoken to does the work.
      if (doc.text[at] == U'我' && (doc.text[i] == U'交' || doc.text[i] == U'让') &&
          !spoken_to_before(doc, unit.start, i)) {
        return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, extend_tail(doc, at + 1, unit.end, true)}, true, false};
      }
      // "ask the legal team to…": a team named in English.
      if (starts_with_at(doc.lower, at, U"the ")) {
        const std::size_t team = doc.lower.find(U" team", at);
        if (team != std::u32string::npos && team < at + 30 && team + 5 <= unit.end) {
          return person(Span{at, team + 5}, Span{i, team + 5}, false);
        }
      }
      if (const std::size_t len = name_at(doc.text, at, names); len && at + len <= unit.end) {
        // "让养护班的人配合": the one asked to help does not own the work.
        if (only_assists(doc, at + len, unit.end)) continue;
        const std::size_t tail = extend_tail(doc, at + len, unit.end, a.tag == 1);
        return person(Span{at, at + len}, Span{i, tail}, a.tag == 1);
      }
      // "要求社区事务科易帆…", "让市场部滕悦把…": the person in the unit named.
      if (const Span in_unit = person_after_unit_at(doc, at, unit.end, names); !in_unit.empty()) {
        return person(in_unit, Span{i, in_unit.end}, a.tag == 1);
      }
      if (const std::size_t d = bare_department_at(doc.text, at, unit.end)) {  // "我让前台今天先把房锁上"
        return person(Span{at, at + d}, Span{i, at + d}, a.tag == 1);
      }
      if (const Span s = short_form_handed_work(doc, i, at, unit.end); !s.empty()) {
        return person(s, Span{i, s.end}, a.tag == 1);
      }
      // "由查文博负责", "由容慧副局长牵头": whoever 由 and 负责 enclose, as written.
      if (a.tag == 1) {
        for (std::size_t len = 2; len <= 6 && at + len < unit.end && is_han(doc.text[at + len - 1]); ++len) {
          if (responsibility.match_at(doc.text, at + len)) {
            return person(Span{at, at + len}, Span{i, extend_tail(doc, at + len, unit.end, true)}, true);
          }
        }
      }
    }
    if (responsibility.match_at(doc.text, i)) {
      if (const std::size_t len = name_ending_at(doc, unit.start, i, names)) {
        return person(Span{i - len, i}, Span{i - len, extend_tail(doc, i, unit.end, false)}, true);
      }
    }
    if ((c == U'（' || c == '(') && i + 2 < unit.end) {  // "整理纪要（张伟）", "对接支付渠道（王芳，3/25）"
      std::size_t len = name_at(doc.text, i + 1, names);
      if (len && is_latin(doc.text[i + 1]) && names.known_at(doc.text, i + 1) != len) len = 0;  // "(March 20)"
      const std::size_t after = i + 1 + len;
      if (len && after < unit.end) {
        const char32_t next = doc.text[after];
        if (next == U'）' || next == ')') return person(Span{i + 1, after}, Span{i, after + 1}, false);
        if (next == U'，' || next == ',' || next == U'、' || next == ' ')
          return person(Span{i + 1, after}, Span{i + 1, after + 1}, false);
      }
    }
  }
  return {};
}

// "跟 小王", "给李娜", "让老周": a name after these is the work's object or handled as an assignment, never
// the one spoken to.
bool after_object_word(const Doc& doc, std::size_t from, std::size_t i) {
  while (i > from && is_space(doc.text[i - 1])) --i;
  static constexpr std::u32string_view kObjectWords = U"跟和与给找问让帮同对向把被叫请由等催替";
  return i > from && kObjectWords.find(doc.text[i - 1]) != std::u32string_view::npos;
}

// A name may be spoken to where a phrase starts: after a pause, a mark, 的 or a filler ("药剂科 那个 毕主任").
bool set_off_before(const Doc& doc, std::size_t from, std::size_t i) {
  if (i == from) return true;
  const char32_t c = doc.text[i - 1];
  if (is_space(c) || is_punct(c) || c == U'的') return true;
  if (title_before(doc.text, from, i)) return true;  // "年级组长邵文军 你…"
  return i >= from + 2 && (starts_with_at(doc.text, i - 2, U"那个") || starts_with_at(doc.text, i - 2, U"这个"));
}

bool is_unit_or_role(const Doc& doc, Span name) {
  const std::u32string_view n = std::u32string_view(doc.text).substr(name.start, name.size());
  return unit_name_length(n, 0) == n.size() ||
         words::speaker_roles().match_at(doc.lower, name.start).length == n.size();
}

// "工艺 的 房工 你 这边 牵头…", "药剂科 那个 毕主任 你…", "Nina 你 牵头": a person named and then spoken to
// anywhere in the unit. A unit addressed ("采购部 你们…") is left to the subject rules.
// Whether a 你/您 or an English "you" that vocative_in() could take for the one spoken to stands in the unit:
// most units have none, and then no name needs reading.
bool may_speak_to(const Doc& doc, Span unit) {
  for (std::size_t p = unit.start; p <= unit.end && p < doc.text.size(); ++p) {
    if (p < unit.end && (doc.text[p] == U'你' || doc.text[p] == U'您')) return true;
    const char32_t c = p < doc.lower.size() ? doc.lower[p] : 0;
    if ((c == 'y' && (starts_with_at(doc.lower, p, U"you'll ") || starts_with_at(doc.lower, p, U"you "))) ||
        (c == 'c' && (starts_with_at(doc.lower, p, U"can you ") || starts_with_at(doc.lower, p, U"could you ")))) {
      return true;
    }
  }
  return false;
}

OwnerFind vocative_in(const Doc& doc, Span unit, const NameBook& names) {
  if (!may_speak_to(doc, unit)) return {};
  for (std::size_t i = unit.start; i < unit.end; ++i) {
    if (const Span lower = lower_case_name_asked(doc, unit.start, i, unit.end); !lower.empty()) {
      OwnerFind v = person(lower, lower, false);
      v.vocative = true;
      return v;
    }
    if (!(is_han(doc.text[i]) || is_upper(doc.text[i])) || !set_off_before(doc, unit.start, i)) continue;
    if (is_latin(doc.text[i]) && i > unit.start && is_word_char(doc.text[i - 1])) continue;
    const std::size_t len = name_at(doc.text, i, names);
    if (!len || i + len >= unit.end) continue;
    const Span name{i, i + len};
    std::size_t p = skip_spaces(doc.lower, name.end, unit.end);
    // "小满 老师 你…": a title said apart from the name.
    if (const LexHit t = name_words::title_words().match_at(doc.text, p); t && p > name.end) {
      p = skip_spaces(doc.lower, p + t.length, unit.end);
    }
    // "Kenji 那你先…": 那 between the name and 你.
    if (p + 1 < unit.end && doc.text[p] == U'那' && doc.text[p + 1] == U'你') ++p;
    const bool spoken_to = p < unit.end && (doc.text[p] == U'你' || doc.text[p] == U'您');
    const bool asked_latin = is_latin(doc.text[i]) &&
                             (starts_with_at(doc.lower, p, U"you'll ") || starts_with_at(doc.lower, p, U"you ") ||
                              starts_with_at(doc.lower, p, U"can you ") || starts_with_at(doc.lower, p, U"could you "));
    if (!(spoken_to || asked_latin) || after_object_word(doc, unit.start, i) || is_unit_or_role(doc, name)) {
      i += len - 1;
      continue;
    }
    const std::size_t tail = spoken_to ? extend_tail(doc, skip_spaces(doc.lower, p + 1, unit.end), unit.end, false) : p;
    OwnerFind v = person(name, Span{i, tail}, false);
    v.vocative = true;
    return v;
  }
  return {};
}

// "SEO 标签", "B2 仓库": a Latin word or number just before the space modifies the noun after it; a greeting or
// filler ("ok 珊珊你…") does not.
bool word_before_modifies(const Doc& doc, std::size_t from, std::size_t space) {
  std::size_t e = space;
  while (e > from && is_space(doc.text[e - 1])) --e;
  std::size_t b = e;
  while (b > from && is_word_char(doc.text[b - 1])) --b;
  if (b == e) return false;
  const std::u32string_view w = std::u32string_view(doc.lower).substr(b, e - b);
  static const Lexicon kFillers{{U"ok", 1},  {U"okay", 1}, {U"hi", 1},     {U"hey", 1}, {U"hello", 1},
                                {U"yes", 1}, {U"yeah", 1}, {U"thanks", 1}, {U"so", 1},  {U"and", 1}};
  return kFillers.match_at(w, 0).length != w.size();
}

// "珊珊 你…", "那建国你抽空…", "的事思琪你负责": a two-character given name said just before 你, where no
// surname marks it. Time words, fillers, connectors and groups before 你 are no names.
OwnerFind given_name_before_you(const Doc& doc, Span unit) {
  static constexpr std::u32string_view kNotInNickname =
      U"的了是在和与也都就不没这那个们吗呢吧啊把被让给对从到你您他她我天午晚早月周年号点分今明后昨上下本每些什么样边";
  for (std::size_t i = unit.start; i + 2 < unit.end; ++i) {
    if (!is_han(doc.text[i]) || !is_han(doc.text[i + 1])) continue;
    const char32_t before = i > unit.start ? doc.text[i - 1] : U' ';
    if (!(is_space(before) || is_punct(before) || before == U'那' || before == U'事')) continue;
    if (i > unit.start && is_space(before) && word_before_modifies(doc, unit.start, i - 1)) continue;  // "SEO 标签你…"
    std::size_t p = skip_spaces(doc.lower, i + 2, unit.end);
    // "思琪 那你这周…": 那 between the name and 你.
    if (p + 1 < unit.end && p > i + 2 && doc.text[p] == U'那' && doc.text[p + 1] == U'你') ++p;
    // "项晴这个你来": the matter pointed at between the name and 你.
    if (p + 2 < unit.end && (starts_with_at(doc.text, p, U"这个") || starts_with_at(doc.text, p, U"那个")) &&
        doc.text[skip_spaces(doc.lower, p + 2, unit.end)] == U'你') {
      p = skip_spaces(doc.lower, p + 2, unit.end);
    }
    if (p >= unit.end || doc.text[p] != U'你' || (p + 1 < unit.end && doc.text[p + 1] == U'们')) continue;
    const std::u32string_view w = std::u32string_view(doc.text).substr(i, 2);
    if (kNotInNickname.find(w[0]) != std::u32string_view::npos ||
        kNotInNickname.find(w[1]) != std::u32string_view::npos || words::fillers().match_at(doc.lower, i) ||
        words::connectors().match_at(doc.lower, i) || words::replies().match_at(doc.lower, i) ||
        words::group_subjects().match_at(doc.lower, i) || words::action_cues().match_at(doc.lower, i) ||
        name_words::common_words().match_at(doc.text, i) || unit_name_length(doc.text, i) ||
        continues_latin_term(doc.text, unit.start, i)) {
      continue;
    }
    OwnerFind v = person(Span{i, i + 2}, Span{i, p + 1}, false);
    v.vocative = true;
    return v;
  }
  return {};
}

// "这个 你 来 做 吧 小邬 这周 之内 发 到 各 科室": with 你 as the subject, a person named between pauses is
// the one spoken to.
OwnerFind named_between_pauses(const Doc& doc, Span unit, const NameBook& names) {
  for (std::size_t i = unit.start + 1; i < unit.end; ++i) {
    if (!is_han(doc.text[i]) || !(is_space(doc.text[i - 1]) || is_punct(doc.text[i - 1]))) continue;
    const std::size_t len = name_at(doc.text, i, names);
    if (!len) continue;
    const std::size_t after = i + len;
    const Span name{i, after};
    if (after < unit.end && !is_space(doc.text[after]) && !is_punct(doc.text[after])) continue;
    if (after_object_word(doc, unit.start, i) || is_unit_or_role(doc, name)) continue;
    OwnerFind v = person(name, name, false);
    v.vocative = true;
    return v;
  }
  return {};
}

const Lexicon& owner_fields() {
  // clang-format off
  static const Lexicon lex{
      {U"owner:", 1}, {U"owner：", 1}, {U"负责人：", 1}, {U"负责人:", 1}, {U"责任人：", 1}, {U"责任人:", 1},
      {U"执行人：", 1}, {U"跟进人：", 1}, {U"assigned to:", 1}, {U"assignee:", 1}, {U"负责：", 1},
  };
  // clang-format on
  return lex;
}

}  // namespace

Span owner_field_in(const Doc& doc, Span s, const NameBook& names) {
  const Lexicon& fields = owner_fields();
  for (std::size_t i = s.start; i < s.end; ++i) {
    const LexHit h = fields.match_at(doc.lower, i);
    if (!h || (i > s.start && is_word_char(doc.lower[i - 1]))) continue;
    const std::size_t at = skip_spaces(doc.lower, i + h.length, s.end);
    if (const std::size_t len = name_at(doc.text, at, names); len && at + len <= s.end) return Span{at, at + len};
    // "Owner: MH.", "负责人：设备科": whatever the field holds, up to its end.
    std::size_t q = at;
    while (q < s.end && q < at + 20 && !is_clause_sep(doc.text[q]) && !is_sentence_end(doc.text[q]) &&
           !(doc.text[q] == '.' && (q + 1 == s.end || is_space(doc.text[q + 1])))) {
      ++q;
    }
    const Span field = trim(doc.text, Span{at, q});
    if (!field.empty()) return field;
  }
  return {};
}

bool title_form(std::u32string_view name) {
  if (name.size() < 2 || !std::all_of(name.begin(), name.end(), is_han)) return false;
  if (name[0] == U'小' || name[0] == U'老') return name.size() == 2;
  const std::size_t len = name.size();
  for (std::size_t t = 1; t <= 3 && t < len; ++t) {
    if (name_words::title_words().match_at(name, len - t).length == t) return true;
  }
  return false;
}

OwnerFind spoken_to_in(const Doc& doc, Span s, const NameBook& names) { return vocative_in(doc, s, names); }

Span asker_named_at(const Doc& doc, std::size_t i, std::size_t end, const NameBook& names) {
  LexHit r = words::replies().match_at(doc.lower, i);
  if (!r && starts_with_at(doc.text, i, U"来得及")) r = LexHit{3, 1};
  if (!r || i + r.length >= end) return {};
  std::size_t p = i + r.length;
  // "来得及 雷经理 我明天开始整理": set off by a pause, the name must be followed by the speaker's 我.
  bool paused = false;
  if (is_space(doc.text[p])) {
    p = skip_spaces(doc.lower, p, end);
    paused = true;
  }
  if (p >= end || !is_han(doc.text[p])) return {};
  const std::size_t len = name_at(doc.text, p, names);
  if (!len || p + len > end) return {};
  const std::u32string_view name = std::u32string_view(doc.text).substr(p, len);
  // A title form or a short form ("孙律", "钟主任", "小乔") said to someone; a full name there is often the
  // speaker's own ("好的 蒲晓玲 明白").
  const std::size_t after = p + len;
  const bool set_off = after >= end || is_space(doc.text[after]) || is_punct(doc.text[after]);
  if (!title_form(name) || !set_off) return {};
  if (paused && (skip_spaces(doc.lower, after, end) >= end || doc.text[skip_spaces(doc.lower, after, end)] != U'我')) {
    return {};
  }
  return Span{p, after};
}

OwnerFind first_person_inside(const Doc& doc, Span s) {
  for (std::size_t i = s.start; i < s.end; ++i) {
    if (doc.text[i] != U'我' && doc.lower[i] != 'i') continue;
    // Not 自我, and not an object ("发给我", "让我", "跟我").
    static constexpr std::u32string_view kBeforeObject = U"自忘给让叫帮找问和跟对替向";
    if (i > s.start && (kBeforeObject.find(doc.text[i - 1]) != std::u32string_view::npos ||
                        (doc.lower[i] == 'i' && is_word_char(doc.lower[i - 1])))) {
      continue;
    }
    // "代理词我自己来写": 我自己 and then the promise.
    if (starts_with_at(doc.text, i, U"我自己") && i + 3 < s.end) {
      if (const LexHit fp = first_person().match_at(doc.lower, i + 2); !fp) {
        const std::size_t after = i + 3;
        const LexHit v = words::action_cues().match_at(doc.lower, after);
        if (doc.text[after] == U'来' || doc.text[after] == U'去' || doc.text[after] == U'写' ||
            doc.text[after] == U'做' || (v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb))) {
          return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, after}, true, false};
        }
      }
    }
    if (const LexHit fp = first_person().match_at(doc.lower, i);
        fp && i + fp.length <= s.end && !asks_to_be_told(doc.lower, i)) {
      const std::size_t from = i > s.start && doc.text[i - 1] == U'由' ? i - 1 : i;  // "接口设计由我负责"
      return OwnerFind{OwnerKind::kSpeaker, {}, Span{from, i + fp.length}, fp.tag == 1, false};
    }
    if (const std::size_t plan = first_person_plan_length(doc.lower, i, s.end)) {  // "today I'm picking up…"
      return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, i + plan}, false, false};
    }
    if (doc.text[i] == U'我' && i + 1 < s.end) {  // "这个bug我看一下": 我 right before a verb of work
      const LexHit v = words::action_cues().match_at(doc.lower, i + 1);
      if (v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb)) {
        return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, i + 1}, false, false};
      }
      // "有空的话我顺手把…清理一下", "今天我跟一下后续": any 我 that acts, not one that thinks or is acted on.
      static constexpr std::u32string_view kNotActing = U"们的觉认感想猜是也被说";
      if (is_han(doc.text[i + 1]) && kNotActing.find(doc.text[i + 1]) == std::u32string_view::npos &&
          (i == s.start || !is_han(doc.text[i - 1]) ||
           std::u32string_view(U"话就那好天午晚").find(doc.text[i - 1]) != std::u32string_view::npos)) {
        return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, i + 1}, false, false};
      }
    }
  }
  return {};
}

namespace {

// A time of today or soon, then 开始: how a stand-up line says what one does next.
bool own_plan_at(const Doc& doc, std::size_t i, std::size_t end) {
  static const Lexicon kWhen{{U"今天", 1},     {U"明天", 1},     {U"下午", 1},    {U"上午", 1},
                             {U"今晚", 1},     {U"晚上", 1},     {U"接下来", 1},  {U"今天下午", 1},
                             {U"今天上午", 1}, {U"明天上午", 1}, {U"明天下午", 1}};
  // "今天继续联调" reports work under way; only a start says what comes next.
  static const Lexicon kGoOn{{U"开始", 1}};
  const LexHit when = kWhen.match_at(doc.text, i);
  if (!when) return false;
  const std::size_t p = skip_spaces(doc.lower, i + when.length, end);
  const LexHit go = p < end ? kGoOn.match_at(doc.text, p) : LexHit{};
  // "今天开始，所有人…" announces a rule: the plan needs its work right after.
  return go && p + go.length < end && is_han(doc.text[skip_spaces(doc.lower, p + go.length, end)]);
}

}  // namespace

OwnerFind subject_at(const Doc& doc, std::size_t i, std::size_t end, const NameBook& names) {
  // "好的孙律 开庭前一周定稿", "好的高老师，我来安排": an answer that names the asker takes the work itself.
  if (const Span asker = asker_named_at(doc, skip_spaces(doc.lower, i, end), end, names); !asker.empty()) {
    return OwnerFind{OwnerKind::kSpeaker, {}, Span{skip_spaces(doc.lower, i, end), asker.end}, false};
  }
  i = skip_openers(doc, i, end);
  // "thanks Nadia um Owen the crash…": the one thanked is done; whoever comes next is spoken to.
  for (std::u32string_view thanks : {std::u32string_view(U"thanks "), std::u32string_view(U"thank you ")}) {
    const std::size_t at = i >= thanks.size() && doc.lower.compare(i - thanks.size(), thanks.size(), thanks) == 0
                               ? i
                               : (starts_with_at(doc.lower, i, thanks) ? i + thanks.size() : std::u32string::npos);
    if (at == std::u32string::npos || at >= end) continue;
    if (const std::size_t len = name_at(doc.text, at, names); len && is_latin(doc.text[at]) && at + len < end) {
      i = skip_openers(doc, at + len, end);
    }
    break;
  }
  if (i >= end) return {};
  // "@王磊 结算页的接口文档周五前能补齐吗？": the one mentioned is addressed.
  if ((doc.text[i] == '@' || doc.text[i] == U'＠') && i + 1 < end) {
    const Span m = mention_at(doc, i + 1, end);
    if (!m.empty() && words::group_subjects().match_at(doc.lower, m.start).length != m.size()) {
      OwnerFind v = person(m, Span{i, m.end}, false);
      v.vocative = true;
      return v;
    }
  }
  // "Mr O. Grant", "Dr Kwame Boateng": the name without the honorific; "Ms Rivera" keeps it, since a
  // surname alone says less than the text does. The honorific leaves the title with the name.
  if (const std::size_t h = english_honorific_length(std::u32string_view(doc.text).substr(i));
      h && i + h < end && is_upper(doc.text[i + h])) {
    OwnerFind r = subject_at(doc, i + h, end, names);
    if (r.kind == OwnerKind::kPerson && r.name.start == i + h) {
      const std::u32string_view n = std::u32string_view(doc.text).substr(r.name.start, r.name.size());
      if (n.find_first_of(U" .") == std::u32string_view::npos) r.name.start = i;
      r.phrase.start = std::min(r.phrase.start, i);
    }
    return r;
  }
  // "各病区护士长…", "每个组长…": everyone of a kind, no one owner.
  // "每天要报一次…" says how often, not who.
  static constexpr std::u32string_view kEveryTime = U"天周月年次日晚早回场星季";
  if ((doc.text[i] == U'各' || doc.text[i] == U'每') && i + 1 < end && is_han(doc.text[i + 1]) &&
      !(doc.text[i] == U'每' && kEveryTime.find(doc.text[i + 1]) != std::u32string_view::npos) &&
      !words::group_subjects().match_at(doc.lower, i)) {
    return OwnerFind{OwnerKind::kGroup, {}, Span{i, i + 1}, false};
  }
  // "The Treasurer will…": a post the roster names.
  if (starts_with_at(doc.lower, i, U"the ") && names.known_at(doc.text, i + 4)) i += 4;
  // "Low priority: Femi to…", "Urgent: …": a priority label before the subject.
  for (std::u32string_view label : {std::u32string_view(U"low priority: "), std::u32string_view(U"high priority: "),
                                    std::u32string_view(U"urgent: "), std::u32string_view(U"nice to have: ")}) {
    if (starts_with_at(doc.lower, i, label)) i = skip_spaces(doc.lower, i + label.size(), end);
  }
  bool after_action = false;
  if (starts_with_at(doc.lower, i, U"action:") || starts_with_at(doc.lower, i, U"ai:")) {
    i = skip_spaces(doc.lower, i + (doc.lower[i + 1] == 'i' ? 3 : 7), end);
    after_action = true;
  }
  // "Data team to…", "The SEN team will…", "Action: pharmacy to…": a team or unit named in English.
  if (const Span team = english_unit_at(doc, i, end, after_action); !team.empty()) {
    return person(team, Span{i, team.end}, true);
  }
  // "后勤有空的时候去看一下", "前台今天先把房锁上": a department said without a unit word.
  if (const std::size_t d = bare_department_at(doc.text, i, end)) return person(Span{i, i + d}, Span{i, i + d}, false);
  // "前端这边…", "测试那边…": a role, read as the one holding it when the meeting says who.
  if (const LexHit role = words::speaker_roles().match_at(doc.lower, i); role && is_han(doc.text[i])) {
    const std::size_t after = skip_spaces(doc.lower, i + role.length, end);
    if (starts_with_at(doc.text, after, U"这边") || starts_with_at(doc.text, after, U"那边") ||
        starts_with_at(doc.text, after, U"负责") || starts_with_at(doc.text, after, U"你")) {
      return person(Span{i, i + role.length}, Span{i, after}, false);
    }
  }
  if (const LexHit fp = words::blockers().match_at(doc.lower, i); fp && fp.tag == words::kOpinion) return {};
  if (const LexHit fp = first_person().match_at(doc.lower, i);
      fp && i + fp.length <= end && !asks_to_be_told(doc.lower, i)) {
    return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, i + fp.length}, fp.tag == 1};
  }
  if (const std::size_t plan = first_person_plan_length(doc.lower, i, end)) {
    return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, i + plan}, false};
  }
  if (doc.text[i] == U'我' && i + 1 < end && !is_punct(doc.text[i + 1])) {
    // Any other first person that is not an opinion ("我顺便...", "我尽量...").
    static constexpr std::u32string_view kNotActing = U"们的觉认感想猜是也被";
    if (kNotActing.find(doc.text[i + 1]) == std::u32string_view::npos) {
      return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, i + 1}, false};
    }
  }
  // "今天开始做图片懒加载", "下午 开始 查 闪退": a plan said with no subject is the speaker's own.
  if (own_plan_at(doc, i, end)) return OwnerFind{OwnerKind::kSpeaker, {}, Span{i, i}, false};
  if (const LexHit g = words::group_subjects().match_at(doc.lower, i); g && g.tag != 0) {  // not "大家好"
    return OwnerFind{OwnerKind::kGroup, {}, Span{i, i + g.length}, false};
  }
  if (doc.text[i] == U'你' || doc.text[i] == U'您' || starts_with_at(doc.lower, i, U"you ") ||
      starts_with_at(doc.lower, i, U"can you")) {
    return OwnerFind{OwnerKind::kAddressee, {}, {}, false};
  }
  if (const Span in_unit = person_after_unit_at(doc, i, end, names); !in_unit.empty()) {
    return subject_at(doc, in_unit.start, end, names);
  }
  if (const std::size_t len = name_at(doc.text, i, names); len && i + len <= end) {
    const Span name{i, i + len};
    // "QA 组这周内…": a unit named with capitals reads as a Chinese subject.
    const bool latin = is_latin(doc.text[i]) && unit_name_length(doc.text, i) != len;
    // Co-owners ("张伟和李娜一起负责..."): the first is the owner, the others stay out of the title.
    if (const std::size_t joined = co_owner_end(doc, i + len, end, names); joined > i + len) {
      if (const LexHit h = after_subject().match_at(doc.lower, joined); h && latin && joined + h.length <= end) {
        return person(name, Span{i, joined + h.length}, h.tag == 1);  // "John and Mary will"
      }
      const std::size_t tail = extend_tail(doc, joined, end, false);
      return person(name, Span{i, tail}, tail > joined);
    }
    const bool known =
        names.known_at(doc.text, i) == len ||
        (latin && (given_name_before_chinese(doc.text, i, len, end) || mixed_name_length(doc.text, i) == len ||
                   unit_name_length(doc.text, i) == len));                          // "QA 组这周内…"
    if (latin && !known && words::action_cues().match_at(doc.lower, i)) return {};  // "Send the deck"
    // "Owen the crash on older phones is a blocker", "Dan I need the numbers today": a name said to someone
    // before the matter itself.
    if (latin && i + len + 1 < end && doc.text[i + len] == ' ') {
      static const Lexicon kMatterOpeners{{U"the ", 1},  {U"i ", 1},      {U"we ", 1},      {U"this ", 1},
                                          {U"that ", 1}, {U"your ", 1},   {U"one ", 1},     {U"about ", 1},
                                          {U"so ", 1},   {U"um ", 1},     {U"uh ", 1},      {U"quick ", 1},
                                          {U"if ", 1},   {U"i need ", 2}, {U"we need ", 2}, {U"i want ", 2}};
      // Unknown, a capitalised word is a name only in lower-case speech ("um Owen the crash…"), not as the
      // first word of a written sentence ("Reconcile the account").
      const bool spoken =
          i >= 2 && is_space(doc.text[i - 1]) && is_latin(doc.text[i - 2]) && !is_upper(doc.text[i - 2]);
      if (const LexHit m = kMatterOpeners.match_at(doc.lower, i + len + 1); m && (known || spoken || m.tag == 2)) {
        OwnerFind v = person(name, name, false);
        v.vocative = true;
        return v;
      }
    }
    const std::size_t after = skip_spaces(doc.lower, i + len, end);
    if (after >= end || doc.text[after] == U'，' || doc.text[after] == ',') {
      // "Ben, can you…", "Ben, please…": an English name is only taken as addressed before a request.
      // "Sam, get the engineer out today": a comma and then a verb of work asks too.
      const LexHit verb = after + 2 < end ? words::action_cues().match_at(doc.lower, after + 2) : LexHit{};
      const bool asked =
          starts_with_at(doc.lower, after, U", please") || starts_with_at(doc.lower, after, U", can you") ||
          starts_with_at(doc.lower, after, U", could you") || starts_with_at(doc.lower, after, U", would you") ||
          (starts_with_at(doc.lower, after, U", ") && verb &&
           (verb.tag == words::kStrongVerb || verb.tag == words::kWeakVerb));
      // "Stefan, if time allows, to replace the signage": an aside between the name and its promise.
      if (const std::size_t past = skip_set_off_aside(doc.lower, after, end); latin && past > after) {
        if (const LexHit h = after_subject().match_at(doc.lower, past); h && past + h.length <= end) {
          return person(name, Span{i, past + h.length}, h.tag == 1);
        }
      }
      if (latin && !known && !asked) return {};
      OwnerFind v = person(name, Span{i, after}, false);
      v.vocative = !starts_with_at(doc.lower, after, U", please");
      return v;
    }
    // "Gareth - replace the faulty valve": a name and its work in an action list.
    if (latin && (starts_with_at(doc.text, i + len, U" - ") || starts_with_at(doc.text, i + len, U" – "))) {
      return person(name, Span{i, i + len + 3}, false);
    }
    // "Rachel can you send…", "Greta you own…": addressed without a comma.
    if (latin && (starts_with_at(doc.lower, after, U"can you ") || starts_with_at(doc.lower, after, U"could you ") ||
                  starts_with_at(doc.lower, after, U"would you ") || starts_with_at(doc.lower, after, U"you ") ||
                  starts_with_at(doc.lower, after, U"you're "))) {
      OwnerFind v = person(name, Span{i, after}, false);
      v.vocative = true;
      return v;
    }
    // "Bev (vendor) to send…": who they are in brackets between the name and the promise.
    if (latin && starts_with_at(doc.text, i + len, U" (")) {
      const std::size_t close = doc.text.find(U')', i + len + 2);
      if (close != std::u32string::npos && close < std::min(end, i + len + 32)) {
        if (const LexHit h = after_subject().match_at(doc.lower, close + 1); h && close + 1 + h.length <= end) {
          return person(name, Span{i, close + 1 + h.length}, h.tag == 1);
        }
      }
    }
    // "Ms Rivera from the insurer will send…": a name, where they are from, then the promise.
    if (latin && (starts_with_at(doc.lower, i + len, U" from ") || starts_with_at(doc.lower, i + len, U" at "))) {
      const std::size_t limit = std::min(end, i + len + 48);
      for (std::size_t q = i + len + 4; q < limit && doc.text[q] != ',' && doc.text[q] != '.'; ++q) {
        if (starts_with_at(doc.lower, q, U" will ")) return person(name, Span{i, q + 5}, true);
        // "Mrs Doherty at the fisheries office says she'll send…": the promise passed on.
        for (std::u32string_view says : {U" says she'll ", U" says he'll ", U" said she'll ", U" said he'll ",
                                         U" says she will ", U" says he will "}) {
          if (starts_with_at(doc.lower, q, says)) return person(name, Span{i, q + says.size() - 1}, true);
        }
      }
    }
    // "Ms Hartigan there will send…": where they are, between the name and the promise.
    std::size_t promise_at = i + len;
    if (latin && (starts_with_at(doc.lower, promise_at, U" there will ") ||
                  starts_with_at(doc.lower, promise_at, U" there'll "))) {
      promise_at += 6;
    }
    if (const LexHit h = after_subject().match_at(doc.lower, promise_at); h && promise_at + h.length <= end) {
      // "Mr Haldane will want the plan in writing": the one who wants the work done, not the one who does it.
      if (latin && wants_it_done(doc.lower, promise_at + h.length, end)) return {};
      const std::size_t tail = extend_tail(doc, promise_at, end, false);
      return person(name, Span{i, latin ? promise_at + h.length : tail}, h.tag == 1);
    }
    if (doc.text[after] == U'你') {  // "张伟你来", "张伟你负责..."
      return person(name, Span{i, extend_tail(doc, after + 1, end, false)}, true);
    }
    // "Tina有空的话…", "Vicky 有空的话…": an English name before Chinese words is a person.
    // Only a known one: "Redis 的 memory limit", "Steam 商店页" name things, not people.
    if (latin && known && after < end && is_han(doc.text[after]) && !words::blockers().match_at(doc.lower, after)) {
      return person(name, name, false);
    }
    // Unknown, an English word before Chinese is a person only when what follows is something only people
    // do ("Vicky 有空的话顺便…", "Ansel 顺手把…"): "Falcon 的 model", "Redis 负责缓存" name things.
    if (latin && !known && after < end && is_han(doc.text[after])) {
      static const Lexicon kOnlyPeople{{U"有空", 1}, {U"有时间", 1}, {U"抽空", 1}, {U"顺便", 1},
                                       {U"顺手", 1}, {U"帮忙", 1},   {U"你", 1},   {U"您", 1}};
      if (kOnlyPeople.match_at(doc.text, after)) return person(name, name, false);
    }
    if (latin && !known) return {};
    return person(name, name, false);
  }
  return {};
}

namespace {

// "今天做登录页的适配", "今天下午去工地看样板": a line that opens with today and then work or going to it is
// the speaker's own plan. Only for a whole unit: said after a comma ("…，明天上线") it is the same task's date.
bool plan_for_today_at(const Doc& doc, std::size_t i, std::size_t end) {
  static const Lexicon kToday{{U"今天", 1}, {U"今天上午", 1}, {U"今天下午", 1}, {U"今晚", 1},
                              {U"上午", 1}, {U"下午", 1},     {U"晚上", 1}};
  const LexHit when = kToday.match_at(doc.text, i);
  if (!when) return false;
  const std::size_t p = skip_spaces(doc.lower, i + when.length, end);
  if (p + 1 < end && doc.text[p] == U'去' && is_han(doc.text[p + 1])) return true;
  const LexHit v = p < end ? words::action_cues().match_at(doc.lower, p) : LexHit{};
  return v && v.tag == words::kStrongVerb && !words::blockers().match_at(doc.lower, p);
}

// "oh great news ok last thing Mr Adebayo from the distributor will send…": in speech an honorific and a
// capitalised name that promise something, past whatever fillers come first.
OwnerFind honorific_subject_in(const Doc& doc, Span unit, const NameBook& names) {
  for (std::size_t i = unit.start + 1; i + 4 < unit.end; ++i) {
    if (doc.text[i - 1] != ' ' || !is_upper(doc.text[i])) continue;
    const std::size_t h =
        english_honorific_length(std::u32string_view(doc.text).substr(i, std::min<std::size_t>(8, unit.end - i)));
    if (!h || i + h >= unit.end || !is_upper(doc.text[i + h])) continue;
    const OwnerFind s = subject_at(doc, i, unit.end, names);
    if (s.kind == OwnerKind::kPerson && s.commitment) return s;
  }
  return {};
}

// "Customer letters for the shutdown: Ms Laurent.": an item that ends by naming its owner after a colon,
// someone the meeting lists.
OwnerFind owner_after_colon(const Doc& doc, Span unit, const NameBook& names) {
  std::size_t end = unit.end;
  while (end > unit.start && (is_space(doc.text[end - 1]) || doc.text[end - 1] == '.' || doc.text[end - 1] == U'。'))
    --end;
  for (std::size_t c = end; c > unit.start + 2 && end - c < 24; --c) {
    const char32_t ch = doc.text[c - 1];
    if (ch != ':' && ch != U'：') continue;
    const std::size_t at = skip_spaces(doc.lower, c, end);
    std::size_t len = names.known_at(doc.text, at);
    // "…: Ms Laurent": an honorific and a surname say it is a person even when no list names them.
    if (const std::size_t h = english_honorific_length(std::u32string_view(doc.text).substr(at, end - at));
        !len && h && at + h < end && is_upper(doc.text[at + h])) {
      std::size_t q = at + h;
      while (q < end && (is_latin(doc.text[q]) || doc.text[q] == '-' || doc.text[q] == '\'')) ++q;
      if (q == end) len = end - at;
    }
    if (len && at + len == end) return person(Span{at, end}, Span{c - 1, end}, false);
    return {};
  }
  return {};
}

}  // namespace

OwnerFind find_owner(const Doc& doc, Span unit, const std::vector<std::size_t>& clause_starts, const NameBook& names,
                     const OwnerFind* last_subject) {
  const OwnerFind explicit_owner = explicit_assignment(doc, unit, names);
  // "小何你在群里催一下，让大家明天交上来": a group handed the work inside names no owner over the one addressed.
  if (explicit_owner.kind != OwnerKind::kNone && explicit_owner.kind != OwnerKind::kGroup) return explicit_owner;
  OwnerFind found;
  OwnerFind vocative;
  for (std::size_t k = 0; k < clause_starts.size(); ++k) {
    OwnerFind s = k + 1 == clause_starts.size() && last_subject ? *last_subject
                                                                : subject_at(doc, clause_starts[k], unit.end, names);
    if (s.kind == OwnerKind::kNone) continue;
    if (s.vocative) {
      if (vocative.kind == OwnerKind::kNone) vocative = s;
      continue;
    }
    if (found.kind == OwnerKind::kNone) found = s;
    if (found.kind != OwnerKind::kAddressee) break;
  }
  if ((found.kind == OwnerKind::kNone || found.kind == OwnerKind::kAddressee) && vocative.kind != OwnerKind::kNone) {
    return vocative;
  }
  // Someone spoken to inside the unit outranks a unit or role before them, a first person that promises
  // nothing ("我 希望 小王 你…") and a bare 你.
  const bool weak_subject = found.kind == OwnerKind::kNone || found.kind == OwnerKind::kAddressee ||
                            (found.kind == OwnerKind::kSpeaker && !found.commitment) ||
                            (found.kind == OwnerKind::kPerson && is_unit_or_role(doc, found.name));
  if (explicit_owner.kind != OwnerKind::kGroup &&
      (weak_subject || (found.kind == OwnerKind::kPerson && !found.commitment && !found.vocative))) {
    // "龙律师要见 小乔你负责订会议室": a later 你 after a name hands the work to that one.
    if (const OwnerFind v = vocative_in(doc, unit, names);
        v.kind != OwnerKind::kNone && (weak_subject || v.name.start > found.name.end)) {
      return v;
    }
    if (found.kind == OwnerKind::kAddressee || found.kind == OwnerKind::kNone) {
      if (const OwnerFind v = given_name_before_you(doc, unit); v.kind != OwnerKind::kNone) return v;
    }
    if (found.kind == OwnerKind::kAddressee) {
      if (const OwnerFind v = named_between_pauses(doc, unit, names); v.kind != OwnerKind::kNone) return v;
    }
  }
  // "we need everyone trained before they go live Tom can you have the rota out…": the group is the setting,
  // the one asked after it does the work.
  if (found.kind == OwnerKind::kGroup && explicit_owner.kind != OwnerKind::kGroup) {
    if (const OwnerFind v = vocative_in(doc, unit, names);
        v.kind != OwnerKind::kNone && v.name.start >= found.phrase.end) {
      return v;
    }
  }
  if (explicit_owner.kind == OwnerKind::kGroup && found.kind != OwnerKind::kPerson) return explicit_owner;
  if (found.kind == OwnerKind::kNone) {
    if (const OwnerFind h = honorific_subject_in(doc, unit, names); h.kind != OwnerKind::kNone) return h;
    if (const OwnerFind c = owner_after_colon(doc, unit, names); c.kind != OwnerKind::kNone) return c;
    // The object may come first: "回归测试用例我明天补齐", "会议纪要我来发".
    if (const OwnerFind inner = first_person_inside(doc, unit); inner.kind != OwnerKind::kNone) return inner;
    if (plan_for_today_at(doc, skip_openers(doc, unit.start, unit.end), unit.end)) {
      return OwnerFind{OwnerKind::kSpeaker, {}, Span{unit.start, unit.start}, false};
    }
  }
  return found;
}

}  // namespace tessaly::analysis
