#include "analysis/clauses.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "analysis/lexicon.hpp"
#include "analysis/mixed_script.hpp"
#include "analysis/owners.hpp"
#include "analysis/task_rules.hpp"
#include "analysis/task_shapes.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {

namespace {

// ends_sentence, asked of every position: only a full stop needs the call.
bool ends_sentence_at(std::u32string_view text, std::size_t i) {
  return is_sentence_end(text[i]) || (text[i] == '.' && ends_sentence(text, i));
}

}  // namespace

std::vector<Span> split_sentences(std::u32string_view text, Span s) {
  std::vector<Span> out;
  std::size_t start = s.start;
  for (std::size_t i = s.start; i < s.end; ++i) {
    if (is_line_break(text[i]) || ends_sentence_at(text, i)) {
      std::size_t end = i + 1;
      while (end < s.end && (text[end] == U'”' || text[end] == U'’' || text[end] == U'」' || text[end] == '"' ||
                             ends_sentence_at(text, end))) {
        ++end;
      }
      const Span t = trim(text, Span{start, end});
      if (!t.empty()) out.push_back(t);
      start = end;
      i = end - 1;
    }
  }
  const Span t = trim(text, Span{start, s.end});
  if (!t.empty()) out.push_back(t);
  return out;
}

std::optional<Span> label_before(const Doc& doc, std::size_t start, std::size_t colon) {
  for (std::size_t len = std::min<std::size_t>(8, colon - start); len >= 2; --len) {  // longest first
    const std::size_t from = colon - len;
    if (words::heading_words().match_at(doc.lower, from).length == len) return Span{from, colon};
  }
  return std::nullopt;
}

std::vector<Span> split_clauses(const Doc& doc, Span sentence, const NameBook& names) {
  std::vector<Span> out;
  std::size_t start = sentence.start;
  auto cut = [&](std::size_t end, std::size_t next) {
    const Span t = trim(doc.text, Span{start, end});
    if (!t.empty()) out.push_back(t);
    start = next;
  };
  // Whether a cue starts between the clause's start and here: read only before " and ", and from where the last
  // reading stopped, so that many "and"s stay linear and a sentence without one is not read for cues at all.
  bool cue_since_start = false;
  std::size_t unread = sentence.start;
  // A sentence without any clause mark is spoken text: its pauses (spaces next to Chinese words) end clauses.
  // Read at the first space: most written sentences have none.
  std::optional<bool> spoken;
  const auto pauses = [&] {
    if (!spoken) {
      bool has_han = false;
      bool has_marks = false;
      for (std::size_t i = sentence.start; i < sentence.end && !has_marks; ++i) {  // one mark settles it
        has_han = has_han || is_han(doc.text[i]);
        const char32_t c = doc.text[i];
        has_marks = c == U'，' || c == U'、' || c == U'；' || c == U'：' || c == U'。' || c == U'！' || c == U'？' ||
                    c == ',' || c == ';';
      }
      spoken = has_han && !has_marks;
    }
    return *spoken;
  };
  const Lexicon& cues = words::action_cues();
  const auto cue_seen = [&](std::size_t i) {
    for (; unread <= i && !cue_since_start; ++unread) {
      if (const LexHit h = cues.match_at(doc.lower, unread); h && h.tag != 0) cue_since_start = true;
    }
    return cue_since_start;
  };
  for (std::size_t i = sentence.start; i < sentence.end; ++i) {
    const char32_t c = doc.text[i];
    if (start == i) cue_since_start = false, unread = i;
    if (is_clause_sep(c)) {
      // "10:30" and "3,000" are not clause breaks.
      if ((c == ':' || c == ',') && i > 0 && i + 1 < sentence.end && is_digit(doc.text[i - 1]) &&
          is_digit(doc.text[i + 1])) {
        continue;
      }
      // "负责人：张伟" and "截止：3月20日" are one field, not two clauses.
      if ((c == ':' || c == U'：') && label_before(doc, start, i)) continue;
      cut(i + 1, i + 1);
    } else if (is_space(c) && pauses() && i > start &&
               (is_han(doc.text[i - 1]) || (is_word_char(doc.text[i - 1]) && pause_after_latin(doc.lower, start, i))) &&
               i + 1 < sentence.end) {
      std::size_t next = i;
      while (next < sentence.end && is_space(doc.text[next])) ++next;
      if (next < sentence.end && is_han(doc.text[next])) {
        cut(i, next);
        i = next - 1;
      }
    } else if (c == ' ' && starts_with_at(doc.lower, i, U" and ") && cue_seen(i)) {
      const OwnerFind next = subject_at(doc, i + 5, sentence.end, names);
      if ((next.kind == OwnerKind::kPerson && next.commitment) || next.kind == OwnerKind::kSpeaker ||
          next.kind == OwnerKind::kGroup) {
        cut(i, i + 5);  // the next clause starts after "and "
      }
    }
  }
  cut(sentence.end, sentence.end);
  return out;
}

namespace {

const Lexicon& helper_words() {
  static const Lexicon lex{{U"配合", 1}, {U"协助", 1}, {U"帮忙", 1}, {U"协同", 1}, {U"支持", 1}, {U"辅助", 1}};
  return lex;
}

}  // namespace

std::vector<Unit> group_units(const Doc& doc, const std::vector<Span>& clauses, const NameBook& names) {
  std::vector<Unit> units;
  units.reserve(clauses.size());  // at most one each
  Unit current;
  bool open = false;
  bool current_has_cue = false;
  bool current_has_strong_cue = false;  // a request, promise or marker, not only a verb
  bool current_other = false;           // the unit is asked of someone other than the speaker
  for (const Span& clause : clauses) {
    const CueScan cues = scan_cues(doc, clause);
    const OwnerFind subject = cues.any() ? subject_at(doc, clause.start, clause.end, names) : OwnerFind{};
    // "X牵头，Y配合": the one who helps shares X's task rather than owning one.
    const bool helps = subject.kind == OwnerKind::kPerson && helper_words().match_at(doc.lower, subject.name.end);
    // "…，由信息科负责更新显示屏": a clause that hands its work to someone by 由 has its own owner too.
    const bool handed = cues.any() && subject.kind == OwnerKind::kNone && doc.text[clause.start] == U'由' &&
                        find_owner(doc, clause, {clause.start}, names).kind == OwnerKind::kPerson;
    const bool own_subject = (subject.kind != OwnerKind::kNone && !subject.vocative && !helps) || handed;
    // Asked of someone else, then taken on by the speaker ("刘姐你把对账单发给他们 鑫达那家我亲自去催"), or
    // work added on the way ("…，有时间的话顺便把压测脚本也更新一下"): a task of its own.
    const bool second_task = open && current_has_cue && cues.any() && !own_subject &&
                             ((current_other && speaker_takes_on(doc, clause) != kNowhere) || adds_task(doc, clause));
    if ((open && current_has_cue && cues.any() && own_subject) || second_task) {
      units.push_back(std::move(current));
      open = false;
    }
    if (!open) {
      current = Unit{clause, {}, {}, cues, std::nullopt};
      current_has_cue = current_has_strong_cue = false;
      current_other = false;
      open = true;
    } else {
      current.cues.reset();
    }
    current.last_subject = cues.any() ? std::optional<OwnerFind>(subject) : std::nullopt;
    current_other = current_other || ((subject.kind == OwnerKind::kPerson && !helps) ||
                                      subject.kind == OwnerKind::kGroup || subject.kind == OwnerKind::kAddressee);
    current.span.end = clause.end;
    current.clause_starts.push_back(clause.start);
    // The title comes from the first clause with a cue, or a later one that asks or promises
    // ("测试覆盖率是60%，需要提高到80%": 测试 is a noun there).
    const bool strong = cues.request || cues.marker || subject.commitment ||
                        (cues.any() && first_person_inside(doc, clause).kind != OwnerKind::kNone);
    if (cues.any() && (!current_has_cue || (strong && !current_has_strong_cue))) {
      current.action_clause = clause;
      current_has_cue = true;
      current_has_strong_cue = strong;
    }
  }
  if (open) units.push_back(std::move(current));
  return units;
}

}  // namespace tessaly::analysis
