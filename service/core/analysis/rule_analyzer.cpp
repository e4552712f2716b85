#include <algorithm>

#include "analysis/analyzer.hpp"
#include "analysis/clauses.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/owners.hpp"
#include "analysis/segmenter.hpp"
#include "analysis/task_rules.hpp"
#include "analysis/titles.hpp"
#include "analysis/words.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

struct Prepared {
  Doc doc;
  Segmentation seg;
};

std::optional<Prepared> prepare(std::string_view text) {
  auto decoded = utf8::decode(text);
  if (!decoded) return std::nullopt;  // callers validate; bad bytes give nothing rather than a crash
  Prepared p{make_doc(std::move(*decoded)), {}};
  p.seg = segment_text(p.doc);
  return p;
}

std::string slice(const Doc& doc, Span s) {
  return utf8::encode(std::u32string_view(doc.text).substr(s.start, s.size()));
}

// The quote: the unit without surrounding white space and clause or sentence marks, and without an
// opening "好的，" / "嗯，" / "另外，" / "OK, " that is set off from the rest.
Span evidence_span(const Doc& doc, Span s) {
  auto edge = [&](char32_t c) { return is_space(c) || is_clause_sep(c) || is_sentence_end(c) || c == '.' || c == U'、'; };
  auto symbol = [&](char32_t c) { return !is_han(c) && !is_word_char(c) && c != '@' && c != U'＠' && c != '(' && c != U'（'; };
  while (s.start < s.end && edge(doc.text[s.start])) ++s.start;
  while (s.end > s.start && edge(doc.text[s.end - 1])) --s.end;
  for (int guard = 0; guard < 4; ++guard) {
    static const Lexicon replies{{U"好", 1}, {U"行", 1}, {U"对", 1}, {U"是的", 1}, {U"没问题", 1},
                                 {U"收到", 1}, {U"可以", 1}, {U"嗯", 1}, {U"sure", 1}, {U"yes", 1}};
    LexHit h = words::fillers().match_at(doc.lower, s.start);
    if (!h) h = words::connectors().match_at(doc.lower, s.start);
    if (!h) h = replies.match_at(doc.lower, s.start);
    const std::size_t after = s.start + h.length;
    if (!h || after >= s.end || !symbol(doc.text[after])) break;
    std::size_t next = after;
    while (next < s.end && symbol(doc.text[next])) ++next;
    if (next >= s.end) break;
    s.start = next;
  }
  return s;
}

bool english_imperative(const Doc& doc, Span unit) {
  std::size_t p = unit.start;
  while (p < unit.end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
  if (p >= unit.end || !is_latin(doc.text[p])) return false;
  const LexHit h = words::action_cues().match_at(doc.lower, p);
  return h && (h.tag == words::kStrongVerb || h.tag == words::kWeakVerb);
}

class Extractor {
 public:
  Extractor(const Doc& doc, const Segmentation& seg, Date base, std::vector<TaskCandidate>& out)
      : doc_(doc), seg_(seg), base_(base), out_(out) {}

  void block(const Block& b, Span range) {
    if (b.checked || range.empty()) return;
    bool first_unit = true;
    for (const Span& sentence : split_sentences(doc_.text, range)) {
      if (is_question(doc_, sentence) || is_opinion_or_hypothetical(doc_, sentence)) {
        first_unit = false;
        continue;
      }
      const auto clauses = split_clauses(doc_, sentence, seg_.names);
      for (const Unit& unit : group_units(doc_, clauses, seg_.names)) {
        this->unit(b, unit, first_unit && b.item_owner && range.start <= b.body + 1);
        first_unit = false;
      }
    }
  }

 private:
  void unit(const Block& b, const Unit& u, bool item_owner_applies) {
    const CueScan cues = scan_cues(doc_, u.span);
    const bool marker = cues.marker || b.in_todo_list;
    const Span action = u.action_clause.empty() ? u.span : u.action_clause;
    if (is_done_or_cancelled(doc_, Span{action.start, u.span.end})) return;

    OwnerFind owner = find_owner(doc_, u.span, u.clause_starts, seg_.names);
    std::optional<std::string> assignee;
    if (item_owner_applies && owner.kind != OwnerKind::kPerson) {
      assignee = slice(doc_, *b.item_owner);
    } else if (owner.kind == OwnerKind::kPerson) {
      assignee = slice(doc_, owner.name);
    } else if (owner.kind == OwnerKind::kSpeaker && b.speaker) {
      assignee = utf8::encode(*b.speaker);
    }

    const auto dates = find_due_dates(doc_.text, doc_.lower, u.span, base_);
    const auto due = pick_due_date(dates);
    const PriorityFind priority = find_priority(doc_, u.span);

    const bool verb = cues.strong_verb || cues.weak_verb;
    const bool owner_signal = owner.kind == OwnerKind::kPerson || owner.kind == OwnerKind::kSpeaker ||
                              owner.kind == OwnerKind::kGroup || assignee.has_value();
    const bool is_task = marker || owner.commitment || cues.request || english_imperative(doc_, u.span) ||
                         (verb && (owner_signal || due || priority.priority == "high"));
    if (!is_task || (!verb && !cues.request && !marker && !owner.commitment)) return;

    std::vector<Span> cut;
    cut.push_back(owner.phrase);
    for (const DuePhrase& d : dates) cut.push_back(d.span);
    cut.insert(cut.end(), priority.words.begin(), priority.words.end());
    std::string title = make_title(doc_, action, cut);
    // "我来整理，顺便更新README": a bare verb says too little; take the whole unit then.
    if (utf8::length(title) < 4) title = make_title(doc_, u.span, cut);
    if (title.empty()) return;

    const Span ev = evidence_span(doc_, u.span);
    if (ev.empty()) return;

    TaskCandidate t;
    t.title = std::move(title);
    t.assignee_name = std::move(assignee);
    if (due) {
      t.due_date = due->date;
      t.due_granularity = due->granularity;
    }
    t.priority = priority.priority;
    t.confidence = confidence(ScoreInputs{cues.strong_verb, cues.weak_verb, marker, owner.commitment, cues.request,
                                          t.assignee_name.has_value(), t.due_granularity,
                                          is_hedged(doc_, u.span)});
    t.evidence_start = static_cast<std::int64_t>(ev.start);
    t.evidence_end = static_cast<std::int64_t>(ev.end);
    t.evidence_quote = slice(doc_, ev);
    out_.push_back(std::move(t));
  }

  const Doc& doc_;
  const Segmentation& seg_;
  Date base_;
  std::vector<TaskCandidate>& out_;
};

class RuleAnalyzer final : public Analyzer {
 public:
  Analysis analyze(std::string_view text, Date base_date) const override {
    Analysis result;
    const auto p = prepare(text);
    if (!p) return result;
    Extractor extractor(p->doc, p->seg, base_date, result.tasks);
    for (const Block& b : p->seg.blocks) {
      SegmentSpan& seg = result.segments.emplace_back();
      seg.start_offset = static_cast<std::int64_t>(b.span.start);
      seg.end_offset = static_cast<std::int64_t>(b.span.end);
      if (b.speaker) seg.speaker.emplace(utf8::encode(*b.speaker));
      seg.start_ms = b.start_ms;
      extractor.block(b, Span{std::min(b.body, b.span.end), b.span.end});
    }
    return result;
  }

  std::vector<TaskCandidate> analyze_range(std::string_view text, std::int64_t start, std::int64_t end,
                                           Date base_date) const override {
    std::vector<TaskCandidate> tasks;
    const auto p = prepare(text);
    if (!p) return tasks;
    const auto size = static_cast<std::int64_t>(p->doc.text.size());
    start = std::clamp<std::int64_t>(start, 0, size);
    end = std::clamp<std::int64_t>(end, 0, size);
    if (start >= end) return tasks;
    const auto from = static_cast<std::size_t>(start);
    const auto to = static_cast<std::size_t>(end);
    Extractor extractor(p->doc, p->seg, base_date, tasks);
    for (const Block& b : p->seg.blocks) {
      if (b.span.end <= from || b.span.start >= to) continue;
      const Span range{std::max(std::min(b.body, b.span.end), from), std::min(b.span.end, to)};
      extractor.block(b, range);
    }
    return tasks;
  }
};

}  // namespace

std::unique_ptr<Analyzer> make_rule_analyzer() { return std::make_unique<RuleAnalyzer>(); }

}  // namespace tessaly::analysis
