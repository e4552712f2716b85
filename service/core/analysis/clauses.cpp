#include "analysis/clauses.hpp"

#include "analysis/owners.hpp"
#include "analysis/task_rules.hpp"

namespace tessaly::analysis {

std::vector<Span> split_sentences(std::u32string_view text, Span s) {
  std::vector<Span> out;
  std::size_t start = s.start;
  for (std::size_t i = s.start; i < s.end; ++i) {
    if (is_line_break(text[i]) || ends_sentence(text, i)) {
      std::size_t end = i + 1;
      while (end < s.end && (text[end] == U'”' || text[end] == U'’' || text[end] == U'」' || text[end] == '"' ||
                             ends_sentence(text, end))) {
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

std::vector<Span> split_clauses(const Doc& doc, Span sentence, const NameBook& names) {
  std::vector<Span> out;
  std::size_t start = sentence.start;
  auto cut = [&](std::size_t end, std::size_t next) {
    const Span t = trim(doc.text, Span{start, end});
    if (!t.empty()) out.push_back(t);
    start = next;
  };
  for (std::size_t i = sentence.start; i < sentence.end; ++i) {
    const char32_t c = doc.text[i];
    if (is_clause_sep(c)) {
      // "10:30" and "3,000" are not clause breaks.
      if ((c == ':' || c == ',') && i > 0 && i + 1 < sentence.end && is_digit(doc.text[i - 1]) &&
          is_digit(doc.text[i + 1])) {
        continue;
      }
      cut(i + 1, i + 1);
    } else if (c == ' ' && starts_with_at(doc.lower, i, U" and ")) {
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

std::vector<Unit> group_units(const Doc& doc, const std::vector<Span>& clauses, const NameBook& names) {
  std::vector<Unit> units;
  Unit current;
  bool open = false;
  bool current_has_cue = false;
  for (const Span& clause : clauses) {
    const CueScan cues = scan_cues(doc, clause);
    const OwnerFind subject = cues.any() ? subject_at(doc, clause.start, clause.end, names) : OwnerFind{};
    const bool own_subject = subject.kind != OwnerKind::kNone && !subject.vocative;
    if (open && current_has_cue && cues.any() && own_subject) {
      units.push_back(current);
      open = false;
    }
    if (!open) {
      current = Unit{clause, {}, {}};
      current_has_cue = false;
      open = true;
    }
    current.span.end = clause.end;
    current.clause_starts.push_back(clause.start);
    if (cues.any() && !current_has_cue) {
      current.action_clause = clause;
      current_has_cue = true;
    }
  }
  if (open) units.push_back(current);
  return units;
}

}  // namespace tessaly::analysis
