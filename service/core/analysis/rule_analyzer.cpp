// The rule engine behind make_rule_analyzer(): decode once, segment, read the meeting's roster, read tasks
// segment by segment, join what was agreed over several turns and name owners as the roster knows them.
// A parse and a range re-parse run the same steps; the range only bounds which words are read.
#include <algorithm>

#include "analysis/analyzer.hpp"
#include "analysis/candidate_trace.hpp"
#include "analysis/candidate_values.hpp"
#include "analysis/doc_title.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/english_owners.hpp"
#include "analysis/english_speakers.hpp"
#include "analysis/exchange_tails.hpp"
#include "analysis/extractor.hpp"
#include "analysis/follow_ons.hpp"
#include "analysis/owner_choice.hpp"
#include "analysis/roster.hpp"
#include "analysis/segmenter.hpp"
#include "analysis/speaker_names.hpp"
#include "analysis/speech_tidy.hpp"
#include "analysis/standup.hpp"
#include "analysis/task_rules.hpp"
#include "analysis/turns.hpp"
#include "analysis/urgency.hpp"
#include "analysis/words.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

struct Prepared {
  Doc doc;  // as read: spoken turns tidied
  Segmentation seg;
  Roster roster;
  std::u32string written;  // the text as written, when tidying changed doc; quotes are cut from it
};

// Whether a turn's words open with work to do ("完善 latency 告警", "国庆后第一个工作日上交…"), not with a
// subject, an answer or a report.
bool opens_with_work(const Doc& doc, const Block& b, Date base) {
  std::size_t p = b.body;
  while (p < b.span.end && is_space(doc.text[p])) ++p;
  if (p >= b.span.end) return false;
  const auto dates = find_due_dates(doc.text, doc.lower, Span{p, std::min(b.span.end, p + 16)}, base);
  if (!dates.empty() && dates.front().span.start == p) p = dates.front().span.end;
  while (p < b.span.end && is_space(doc.text[p])) ++p;
  // "if time allows, add a flag to the case screen": work made low-key is still work.
  if (const std::size_t aside = english_aside_length(doc.lower, p)) {
    p += aside;
    while (p < b.span.end && (is_space(doc.text[p]) || doc.text[p] == ',')) ++p;
    if (p >= b.span.end) return false;
  }
  // "明天把二号机的皮带换掉": what 把 takes is the thing to be worked on.
  if (doc.text[p] == U'把' && p + 1 < b.span.end && doc.text[p + 1] != U'握') return true;
  const LexHit v = words::action_cues().match_at(doc.lower, p);
  return v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb);
}

// "柳如风：完善 latency 告警，两周内" / "荣浩：上交教学进度表": a run of lines, each a different person's name and
// work said without a subject, is an action list; each name owns its line.
void mark_action_lists(const Doc& doc, Segmentation& seg) {
  const Date any{std::chrono::year{2000}, std::chrono::January, std::chrono::day{1}};
  std::vector<bool> work(seg.blocks.size(), false);
  for (std::size_t i = 0; i < seg.blocks.size(); ++i) {
    const Block& b = seg.blocks[i];
    work[i] = b.speaker && !b.in_todo_list && b.body > b.span.start && opens_with_work(doc, b, any);
  }
  for (std::size_t i = 0; i < seg.blocks.size(); ++i) {
    if (!work[i]) continue;
    const bool prev = i > 0 && work[i - 1] && seg.blocks[i - 1].speaker != seg.blocks[i].speaker;
    const bool next = i + 1 < seg.blocks.size() && work[i + 1] && seg.blocks[i + 1].speaker != seg.blocks[i].speaker;
    // "Rob: add a flag to the case screen" set in the middle of written minutes, between lines nobody speaks, is
    // an action item, not a turn; a line that opens or closes the text may be someone speaking.
    const auto turn = [&](std::size_t k) {  // a line opened by its speaker's label, not one carried on
      const Block& n = seg.blocks[k];
      return n.speaker && doc.text.compare(n.span.start, n.speaker->size(), *n.speaker) == 0;
    };
    const bool lone = i > 0 && i + 1 < seg.blocks.size() && !turn(i - 1) && !turn(i + 1) && !seg.blocks[i].start_ms;
    seg.blocks[i].speaker_owns = prev || next || lone;
  }
}

std::optional<Prepared> prepare(std::string_view text, Date base) {
  auto decoded = utf8::decode(text);
  if (!decoded) return std::nullopt;  // callers validate; bad bytes give nothing rather than a crash
  Prepared p{make_doc(std::move(*decoded)), {}, {}};
  p.seg = segment_text(p.doc);
  tidy_speech(p.doc, p.seg, base, p.written);
  p.seg.events = build_event_calendar(p.doc.text, p.doc.lower, base);
  mark_action_lists(p.doc, p.seg);
  mark_own_reports(p.doc, p.seg);
  mark_title_and_header(p.doc, p.seg);
  p.roster = build_roster(p.doc, p.seg);
  add_self_named_speakers(p.doc, p.seg, p.roster);
  p.roster.add_to(p.seg.names);
  learn_addressed_speakers(p.doc, p.seg, p.roster);
  learn_english_speakers(p.doc, p.seg, p.roster);
  return p;
}

// Whether UTF-8 text may hold a control character: C0, DEL, or C1 (U+0080..U+009F, written C2 80..C2 9F).
// Text without any is left as it is below, without decoding it.
bool may_hold_controls(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 || b == 0x7F) return true;
    if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F) return true;
  }
  return false;
}

// Titles and owners never hold control characters: the wire refuses them, and no name needs them.
bool finish(TaskCandidate& t) {
  // Valid text without controls comes back from decoding and encoding as it was, so it is not decoded; a title
  // that does not decode is kept as it is, an owner or a description that does not decode is dropped.
  const auto as_is = [](const std::string& s) { return !may_hold_controls(s) && utf8::is_valid(s); };
  if (may_hold_controls(t.title)) {
    if (auto title = utf8::decode(t.title); title) t.title = utf8::encode(without_controls(*title));
  }
  if (t.assignee_name && (t.assignee_name->empty() || !as_is(*t.assignee_name))) {
    const auto name = utf8::decode(*t.assignee_name);
    const std::u32string clean = name ? without_controls(*name) : std::u32string();
    t.assignee_name = clean.empty() ? std::nullopt : std::optional<std::string>(utf8::encode(clean));
  }
  if (t.description && !as_is(*t.description)) {
    const auto d = utf8::decode(*t.description);
    t.description = d ? std::optional<std::string>(utf8::encode(without_controls(*d))) : std::nullopt;
  }
  return !t.title.empty();
}

// "…flaky checkout test? It's failing every other run, quite urgent.": a turn with one task gives it the
// urgency and the day it says outside the task's own words.
void apply_turn_context(const Prepared& p, Date base, std::vector<Found>& found) {
  for (std::size_t k = 0; k < found.size(); ++k) {
    Found& f = found[k];
    if (f.block >= p.seg.blocks.size()) continue;
    const bool alone =
        (k == 0 || found[k - 1].block != f.block) && (k + 1 == found.size() || found[k + 1].block != f.block);
    if (!alone) continue;
    const Block& b = p.seg.blocks[f.block];
    const auto evidence_end = static_cast<std::size_t>(f.task.evidence_end);
    if (f.task.priority == domain::TaskPriority::medium) {
      // The turn, and the replies the task's evidence reaches into.
      const std::size_t end = std::max(b.span.end, evidence_end);
      f.task.priority = priority_of(find_priority(p.doc, Span{std::min(b.body, b.span.end), end}).priority);
    }
    // "Daniel, can you share the battlecard? Next Monday at the latest.": the day said after it in the turn.
    // The evidence may reach into the reply ("…? Do it today if you can. / Will do"): read the turn's
    // sentences after the task's own.
    std::size_t from = evidence_end;
    if (from >= b.span.end) {
      from = static_cast<std::size_t>(f.task.evidence_start);
      while (from < b.span.end && !ends_sentence(p.doc.text, from)) ++from;
    }
    if (!f.task.due_date && from < b.span.end) {
      if (const auto due =
              pick_due_date(find_due_dates(p.doc.text, p.doc.lower, Span{from, b.span.end}, base, &p.seg.events))) {
        f.task.due_date = due->date;
        f.task.due_granularity = granularity_of(due->granularity);
      }
    }
  }
}

// The tasks of the blocks that meet [from, to), each read only inside that range. The roster learns the owners
// named on the way in place, not on a copy: each parse prepares its own.
std::vector<TaskCandidate> read_tasks(Prepared& p, std::size_t from, std::size_t to, Date base,
                                      std::vector<CandidateTrace>* trace = nullptr,
                                      std::vector<OwnerChoiceTrace>* owner_trace = nullptr) {
  std::vector<Found> found;
  std::vector<OpenAsk> asks;
  Extractor extractor(p.doc, p.seg, base, found, asks);
  extractor.trace_into(trace);
  extractor.read_until(to);
  for (std::size_t bi = 0; bi < p.seg.blocks.size(); ++bi) {
    const Block& b = p.seg.blocks[bi];
    if (b.span.end <= from || b.span.start >= to) continue;
    extractor.block(bi, Span{std::max(std::min(b.body, b.span.end), from), std::min(b.span.end, to)});
  }
  join_follow_ons(p.doc, found);
  // Owners as the meeting knows them: full names for short forms, titles and roles. Owners named in full
  // anywhere in the meeting join the roster first.
  Roster& roster = p.roster;
  for (const Found& f : found) {
    if (f.owner) roster.add(*f.owner);
  }
  for (Found& f : found) {
    if (!f.owner) continue;
    f.owner = roster.resolve(*f.owner);
    f.task.assignee_name = utf8::encode(*f.owner);
    if (f.owner->empty()) f.owner.reset(), f.task.assignee_name.reset();  // a group owns nothing
  }
  join_raised_matters(p.doc, p.seg, roster, found);
  merge_turns(p.doc, p.seg, roster, base, to, asks, found);
  drop_tasks_found_twice(found);
  absorb_exchange_tails(p.doc, p.seg, roster, to, found);
  for (Found& f : found) {  // a volunteer's turn names its owner by the speaker's label
    if (!f.owner) continue;
    f.owner = roster.resolve(*f.owner);
    f.task.assignee_name = utf8::encode(*f.owner);
    if (f.owner->empty()) f.owner.reset(), f.task.assignee_name.reset();  // a group owns nothing
  }
  // The rules' owner is one candidate among everyone the task and its answers name; the owner model picks.
  choose_owners(p.doc, p.seg, roster, to, found, owner_trace);
  apply_turn_context(p, base, found);
  carry_urgency(p.doc, p.seg, from, found);
  if (!p.written.empty()) {
    for (Found& f : found) {
      const auto start = static_cast<std::size_t>(f.task.evidence_start);
      const auto end = static_cast<std::size_t>(f.task.evidence_end);
      f.task.evidence_quote = utf8::encode(std::u32string_view(p.written).substr(start, end - start));
    }
  }
  std::vector<TaskCandidate> tasks;
  tasks.reserve(found.size());
  for (Found& f : found) {
    if (f.task.evidence_end > static_cast<std::int64_t>(to)) continue;  // a merge may not reach past the range
    if (finish(f.task)) tasks.push_back(std::move(f.task));
  }
  return tasks;
}

class RuleAnalyzer final : public Analyzer {
 public:
  Analysis analyze(std::string_view text, Date base_date) const override {
    Analysis result;
    auto p = prepare(text, base_date);
    if (!p) return result;
    for (const Block& b : p->seg.blocks) {
      SegmentSpan& seg = result.segments.emplace_back();
      seg.start_offset = static_cast<std::int64_t>(b.span.start);
      seg.end_offset = static_cast<std::int64_t>(b.span.end);
      if (b.speaker) seg.speaker.emplace(utf8::encode(*b.speaker));
      seg.start_ms = b.start_ms;
    }
    result.tasks = read_tasks(*p, 0, p->doc.text.size(), base_date);
    return result;
  }

  std::vector<TaskCandidate> analyze_range(std::string_view text, std::int64_t start, std::int64_t end,
                                           Date base_date) const override {
    auto p = prepare(text, base_date);
    if (!p) return {};
    const auto size = static_cast<std::int64_t>(p->doc.text.size());
    start = std::clamp<std::int64_t>(start, 0, size);
    end = std::clamp<std::int64_t>(end, 0, size);
    if (start >= end) return {};
    return read_tasks(*p, static_cast<std::size_t>(start), static_cast<std::size_t>(end), base_date);
  }
};

}  // namespace

std::vector<CandidateTrace> trace_candidates(std::string_view text, Date base_date) {
  std::vector<CandidateTrace> trace;
  if (auto p = prepare(text, base_date)) read_tasks(*p, 0, p->doc.text.size(), base_date, &trace);
  return trace;
}

std::vector<OwnerChoiceTrace> trace_owner_choices(std::string_view text, Date base_date) {
  std::vector<OwnerChoiceTrace> trace;
  if (auto p = prepare(text, base_date)) read_tasks(*p, 0, p->doc.text.size(), base_date, nullptr, &trace);
  return trace;
}

std::unique_ptr<Analyzer> make_rule_analyzer() { return std::make_unique<RuleAnalyzer>(); }

}  // namespace tessaly::analysis
