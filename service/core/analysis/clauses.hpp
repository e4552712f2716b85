#pragma once
// Sentences, clauses and task units. A sentence ends at 。！？!?；; ". " or a line break; a clause at ，,；;：
// or an English " and " that opens a new subject ("Tom will fix it and Mary will test it"). A unit is the
// run of clauses that one task is read from: a clause with a cue and its own subject starts a new unit
// when the current one already has a cue ("张伟负责前端，李娜负责后端"); other clauses join it, so that
// "周五前完成" stays with the task it belongs to.
#include <optional>
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/names.hpp"
#include "analysis/owners.hpp"
#include "analysis/segmenter.hpp"
#include "analysis/task_rules.hpp"

namespace tessaly::analysis {

// "负责人：" / "截止：" / "Owner:" ending just before the colon at `colon` (not before start): the label's span.
std::optional<Span> label_before(const Doc& doc, std::size_t start, std::size_t colon);

std::vector<Span> split_sentences(std::u32string_view text, Span s);
std::vector<Span> split_clauses(const Doc& doc, Span sentence, const NameBook& names);

struct Unit {
  Span span;
  std::vector<std::size_t> clause_starts;
  Span action_clause;  // the first clause with a cue (the title comes from it)
  // The cues of a unit of one clause, read already to group it (a longer unit is read whole again: a cue may
  // span two of its clauses).
  std::optional<CueScan> cues;
  // The subject that opens its last clause, read to the unit's end, when grouping read it.
  std::optional<OwnerFind> last_subject;
};
std::vector<Unit> group_units(const Doc& doc, const std::vector<Span>& clauses, const NameBook& names);

}  // namespace tessaly::analysis
