/*
 * Turns one candidate unit into a set of yes/no features, scores the set with a logistic model,
 * and settles whether the unit is kept and how confident that is. describe_candidate comes first,
 * combining the extractor's facts with its own look at the text. task_probability sums the weights
 * of the features set, is_kept reads that chance together with two of the features, and
 * task_confidence shapes the chance for output. The weight table is the only state shared between
 * calls, and it does not change once built.
 */
#include "analysis/task_features.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/lexicon.hpp"
#include "analysis/report_signs.hpp"
#include "analysis/task_feature_words.hpp"
#include "analysis/task_model.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

// Spelled from the same macro list as the enum, so entry i is the name of the feature with value
// i. Weights are matched by name, so reordering the list does not shift them; renaming a feature
// loses its weight.
constexpr std::array<std::string_view, kTaskFeatureCount> kNames = {
#define TESSALY_NAME(name) #name,
    TESSALY_TASK_FEATURES(TESSALY_NAME)
#undef TESSALY_NAME
};

// Weights by feature index; a feature the weights file does not name weighs nothing, and a weight whose
// feature is gone is left out, so that a stale weights file still builds and runs.
const std::array<double, kTaskFeatureCount>& weights() {
  // Filled on the first call and reused after that, so the nested name search below runs once, not
  // per candidate.
  static const std::array<double, kTaskFeatureCount> w = [] {
    std::array<double, kTaskFeatureCount> out{};
    for (std::size_t k = 0; k < model::kWeightCount; ++k) {
      for (std::size_t i = 0; i < kTaskFeatureCount; ++i) {
        if (kNames[i] == model::kWeights[k].feature) out[i] = model::kWeights[k].weight;
      }
    }
    return out;
  }();
  return w;
}

// "we " and "let's " keep their trailing space so that "week" or "went" is not read as a subject.
bool we_subject(const Doc& doc, Span unit) {
  std::size_t p = unit.start;
  while (p < unit.end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
  return starts_with_at(doc.lower, p, U"我们") || starts_with_at(doc.lower, p, U"咱们") ||
         starts_with_at(doc.lower, p, U"大家") || starts_with_at(doc.lower, p, U"we ") ||
         starts_with_at(doc.lower, p, U"let's ") || starts_with_at(doc.lower, p, U"everyone");
}

// "10:02", "20:31": a time line of an incident or a chat, not a task.
bool has_clock_time(const Doc& doc, Span s) {
  // The bounds keep i - 1 and i + 2 inside the span. One digit before the colon is enough, two are
  // needed after it: "9:30" counts, "3:2" does not.
  for (std::size_t i = s.start + 1; i + 2 < s.end; ++i) {
    if ((doc.text[i] == ':' || doc.text[i] == U'：') && is_digit(doc.text[i - 1]) && is_digit(doc.text[i + 1]) &&
        is_digit(doc.text[i + 2])) {
      return true;
    }
  }
  return false;
}

// "27人，达成率90%": a report in figures.
bool has_figures(const Doc& doc, Span s) {
  for (std::size_t i = s.start + 1; i < s.end; ++i) {
    if ((doc.text[i] == '%' || doc.text[i] == U'％') && is_digit(doc.text[i - 1])) return true;
  }
  return false;
}

// Returns s.end for a blank span, so a caller must check before reading the character there.
std::size_t first_word(const Doc& doc, Span s) {
  std::size_t p = s.start;
  while (p < s.end && is_space(doc.text[p])) ++p;
  return p;
}

bool says_future(const Doc& doc, Span s) {
  const Lexicon& markers = words::future_markers();
  // A hit with tag 0 is a longer word that merely holds a marker; stepping over its full length
  // keeps the marker inside from being matched by itself.
  for (std::size_t i = s.start; i < s.end;) {
    const LexHit h = markers.match_at(doc.lower, i);
    if (h && h.tag != 0 && i + h.length <= s.end) return true;
    i += h ? h.length : 1;
  }
  return false;
}

}  // namespace

std::string_view feature_name(std::size_t i) { return i < kNames.size() ? kNames[i] : std::string_view(); }

TaskFeatures describe_candidate(const Doc& doc, const CandidateFacts& c) {
  using F = TaskFeature;
  TaskFeatures f;
  const CueScan& cues = c.cues;
  const bool verb = cues.strong_verb || cues.weak_verb || c.promise_verb;
  f.set(F::strong_verb, cues.strong_verb);
  f.set(F::weak_verb, cues.weak_verb && !cues.strong_verb);
  f.set(F::promise_verb, c.promise_verb);
  f.set(F::no_verb, !verb);
  f.set(F::request, cues.request);
  const bool shaped =
      c.shapes.disposal || c.shapes.measured || c.shapes.to_verb || c.shapes.will_verb || c.shapes.asks_you;
  // A to-do marker or list does not count as work here: a bare noun under a to-do heading still
  // gets no_work, which also contests a rules task below.
  f.set(F::no_work, !verb && !cues.request && !c.imperative && !shaped);
  f.set(F::disposal, c.shapes.disposal);
  f.set(F::measured, c.shapes.measured);
  f.set(F::to_verb, c.shapes.to_verb);
  f.set(F::will_verb, c.shapes.will_verb);
  f.set(F::asks_you, c.shapes.asks_you);
  f.set(F::low_key, c.low_key);
  f.set(F::marker, cues.marker);
  f.set(F::todo_list, c.todo_list);
  f.set(F::imperative, c.imperative);
  f.set(F::rules_task, c.rules_task);
  if (cues.any()) {
    // The scan keeps only the position of the first cue, so its kind is looked up again. scan_cues
    // also finds verbs by other means than this lexicon, and for those all four flags can stay
    // off.
    const LexHit first = words::action_cues().match_at(doc.lower, cues.first_cue);
    f.set(F::first_cue_strong, first.tag == words::kStrongVerb);
    f.set(F::first_cue_weak, first.tag == words::kWeakVerb);
    f.set(F::first_cue_request, first.tag == words::kRequest);
    f.set(F::first_cue_marker, first.tag == words::kMarker);
    // Positions are unsigned: without the guard, a cue before the unit's start would wrap to a
    // huge offset. With the unit at 40 and the cue at 45, the offset is 5, which gives cue_early.
    const std::size_t at = cues.first_cue > c.unit.start ? cues.first_cue - c.unit.start : 0;
    f.set(at <= 2 ? F::cue_at_start : at <= 8 ? F::cue_early : F::cue_late);
  }
  const OwnerKind kind = c.owner.kind;
  f.set(F::owner_person, kind == OwnerKind::kPerson);
  f.set(F::owner_speaker, kind == OwnerKind::kSpeaker);
  f.set(F::owner_group, kind == OwnerKind::kGroup);
  f.set(F::owner_addressee, kind == OwnerKind::kAddressee);
  f.set(F::owner_none, kind == OwnerKind::kNone);
  f.set(F::commitment, c.owner.commitment);
  f.set(F::vocative, c.owner.vocative);
  f.set(F::item_owner, c.item_owner);
  f.set(F::speaker_owns, c.speaker_owns);
  f.set(F::assignee, c.assignee);
  f.set(F::asked, c.asked);
  f.set(F::open_ask, c.open_ask);
  f.set(F::due_day, c.due_granularity == domain::DueGranularity::day);
  f.set(F::due_week, c.due_granularity == domain::DueGranularity::week);
  f.set(F::due_month, c.due_granularity == domain::DueGranularity::month);
  f.set(F::due_none, !c.due_granularity);
  f.set(F::due_deadline, c.due_deadline);
  f.set(F::due_vague, c.due_vague);
  f.set(F::due_start_only, c.due_start_only);
  f.set(F::due_far, c.due_far);
  f.set(F::due_past, c.due_past);
  f.set(F::said_day, c.said_day);
  f.set(F::high, c.priority == domain::TaskPriority::high);
  f.set(F::low, c.priority == domain::TaskPriority::low);
  f.set(F::hedged, c.hedged);
  f.set(F::question, c.question);
  f.set(F::opinion, c.opinion);
  f.set(F::standing_rule, c.standing_rule);
  f.set(F::done, c.done);
  f.set(F::done_future, c.done && says_future(doc, c.unit));
  f.set(F::flow_nearby, c.flow_nearby);
  f.set(F::heading_line, c.heading_line);
  f.set(F::all_labels, c.all_labels);
  f.set(F::list_heading, c.list_heading);
  f.set(F::list_item, c.list_item);
  f.set(F::table_row, c.table_row);
  f.set(F::speaker_turn, c.speaker);
  f.set(F::no_speaker, !c.speaker);
  f.set(F::first_unit, c.first_unit);
  f.set(F::later_unit, !c.first_unit);
  f.set(F::spoken, c.spoken);
  f.set(F::first_line, c.first_line);
  f.set(F::title_line, c.title_line);
  f.set(F::dated_field, c.dated_field);
  f.set(F::reply_accepts, c.reply_accepts);
  const Lexicon& feature_words = task_feature_words();
  // The tag is itself the feature's index, so tag 0 would set strong_verb, not mean "ignore" as in
  // the future markers.
  for (std::size_t i = c.unit.start; i < c.unit.end;) {  // the lexical features, in one pass
    const LexHit h = feature_words.match_at(doc.lower, i);
    if (h && i + h.length <= c.unit.end) f.set(static_cast<F>(h.tag));
    i += h ? h.length : 1;
  }
  // The third argument is true only for a due date that is not past.
  add_report_signs(doc, c.unit, c.due_granularity.has_value() && !c.due_past, f);
  // Set only when true: passing the flag straight to set() would clear an in_progress found by the
  // passes above. The same holds for figures below.
  if (c.status_report) f.set(F::in_progress);
  f.set(F::we_subject, we_subject(doc, c.unit));
  // A greeting opens an announcement to all; one who greets and then takes work on ("大家好 我是… 我明天…") makes
  // no announcement.
  if (kind != OwnerKind::kNone && kind != OwnerKind::kGroup) f.set(F::greeting, false);
  f.set(F::clock_time, has_clock_time(doc, c.unit));
  if (has_figures(doc, c.unit)) f.set(F::figures);
  const std::size_t first = first_word(doc, c.unit);
  f.set(F::bracket_title, first < c.unit.end && (doc.text[first] == U'【' || doc.text[first] == '['));
  f.set(F::lets, starts_with_at(doc.lower, first, U"let's") || starts_with_at(doc.lower, first, U"let us"));
  // Counted in characters, Han and Latin alike: up to 7 is tiny, 8 to 19 short, 20 to 49 mid, 50
  // and more long.
  const std::size_t len = c.unit.size();
  f.set(len < 8 ? F::len_tiny : len < 20 ? F::len_short : len < 50 ? F::len_mid : F::len_long);
  // A group or an addressee is no owner signal unless an assignee is known as well.
  const bool owner_signal = kind == OwnerKind::kPerson || kind == OwnerKind::kSpeaker || c.assignee;
  // The model only adds up weights, so a pair that means more than its two parts needs a feature
  // of its own.
  f.set(F::verb_owner, verb && owner_signal);
  f.set(F::verb_due, verb && c.due_granularity.has_value());
  f.set(F::verb_commitment, verb && c.owner.commitment);
  f.set(F::request_owner, cues.request && owner_signal);
  f.set(F::marker_verb, (cues.marker || c.todo_list) && verb);
  f.set(F::hedged_commitment, c.hedged && c.owner.commitment);
  f.set(F::spoken_verb, c.spoken && verb);
  f.set(F::verb_no_owner_no_due, verb && !owner_signal && !c.due_granularity);
  f.set(F::speaker_no_owner, c.speaker && !owner_signal);
  // What speaks against a task the rules found: the model may drop such a task, but not one it merely has
  // little evidence for (the meetings it learns from are not every kind of text, and a missing date or a short
  // line is no reason to drop a task).
  bool against = false;
  // Must run after every feature listed here has been set. A new feature that should let the model
  // drop a rules task has to be added to this list.
  for (const F k : {F::done,         F::proposal,       F::opinion,    F::standing_rule, F::heading_line, F::all_labels,
                    F::list_heading, F::due_start_only, F::due_far,    F::due_past,      F::no_work,      F::clock_time,
                    F::figures,      F::bracket_title,  F::lets,       F::greeting,      F::reschedule,   F::notice,
                    F::in_progress,  F::opening,        F::title_line, F::dated_field,   F::routine,      F::past_said,
                    F::event_said,   F::report_open,    F::recurring,  F::undecided}) {
    against = against || f.has(k);
  }
  f.set(F::rules_contested, c.rules_task && against);
  return f;
}

// Unset features add nothing. A sum of 0 gives 0.5, 2 gives about 0.88 and -2 about 0.12.
double task_probability(const TaskFeatures& f) {
  const auto& w = weights();
  double z = model::kBias;
  f.for_each_set([&](std::size_t i) { z += w[i]; });
  return 1.0 / (1.0 + std::exp(-z));
}

bool is_kept(const TaskFeatures& f, double probability) {
  // An uncontested rules task is kept even at a chance of 0.05.
  if (f.has(TaskFeature::rules_task) && !f.has(TaskFeature::rules_contested)) return true;
  return probability >= model::kThreshold;
}

double task_confidence(double probability, bool hedged) {
  double c = std::clamp(probability, 0.0, 1.0);
  // The cap only lowers: a hedged 0.876 becomes 0.45, a hedged 0.3 stays 0.3, and an unhedged
  // 0.876 is rounded to 0.88.
  if (hedged) c = std::min(c, 0.45);
  return std::round(c * 100) / 100;
}

}  // namespace tessaly::analysis
