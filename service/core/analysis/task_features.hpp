#pragma once
// What the rules know about a candidate, as named yes/no features, and the linear model that reads them into
// the chance that the candidate is a task. The rules propose candidates generously; the model decides, and its
// weights (task_model_weights.cpp) are trained on the annotated meetings by bench/analysis/train.
#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>

#include "analysis/chars.hpp"
#include "analysis/owners.hpp"
#include "analysis/task_rules.hpp"
#include "analysis/task_shapes.hpp"
#include "domain/task_values.hpp"

namespace tessaly::analysis {

// clang-format off
#define TESSALY_TASK_FEATURES(X)                                                                               \
  X(strong_verb) X(weak_verb) X(promise_verb) X(no_verb) X(no_work) X(request) X(marker) X(todo_list)          \
  X(imperative)                                                                                                \
  X(rules_task) X(rules_contested)                                                                             \
  X(first_cue_strong) X(first_cue_weak) X(first_cue_request) X(first_cue_marker) X(cue_at_start) X(cue_early)  \
  X(cue_late)                                                                                                  \
  X(owner_person) X(owner_speaker) X(owner_group) X(owner_addressee) X(owner_none) X(commitment) X(vocative)   \
  X(item_owner) X(speaker_owns) X(assignee) X(asked) X(open_ask)                                               \
  X(due_day) X(due_week) X(due_month) X(due_none) X(due_deadline) X(due_vague) X(due_start_only) X(due_far) X(due_past) X(said_day)   \
  X(high) X(low)                                                                                               \
  X(hedged) X(question) X(opinion) X(standing_rule) X(done) X(done_future) X(flow_nearby) X(heading_line)      \
  X(all_labels) X(list_heading) X(proposal) X(clock_time) X(bracket_title) X(lets) X(greeting) X(reschedule)   \
  X(figures) X(notice) X(in_progress) X(opening) X(title_line) X(dated_field) X(routine)                                  \
  X(list_item) X(table_row) X(speaker_turn) X(no_speaker) X(first_unit) X(later_unit) X(first_line)            \
  X(reply_accepts) X(spoken) X(we_subject)                                                                     \
  X(len_tiny) X(len_short) X(len_mid) X(len_long)                                                              \
  X(verb_owner) X(verb_due) X(verb_commitment) X(request_owner) X(marker_verb) X(hedged_commitment)            \
  X(spoken_verb) X(verb_no_owner_no_due) X(speaker_no_owner)                                                 \
  X(past_said) X(event_said) X(report_open) X(recurring) X(undecided)                                        \
  X(disposal) X(measured) X(to_verb) X(will_verb) X(asks_you) X(low_key)
// clang-format on

enum class TaskFeature : std::size_t {
#define TESSALY_ENUM(name) name,
  TESSALY_TASK_FEATURES(TESSALY_ENUM)
#undef TESSALY_ENUM
      count
};

inline constexpr std::size_t kTaskFeatureCount = static_cast<std::size_t>(TaskFeature::count);

class TaskFeatures {
 public:
  void set(TaskFeature f, bool on = true) { bits_.set(static_cast<std::size_t>(f), on); }
  bool has(TaskFeature f) const { return bits_.test(static_cast<std::size_t>(f)); }
  bool has(std::size_t i) const { return bits_.test(i); }
  // The features set, in order: a candidate has a few dozen of the many. (_Find_first and _Find_next are
  // libstdc++'s, which both compilers here use.)
  template <class F>
  void for_each_set(F f) const {
    for (std::size_t i = bits_._Find_first(); i < kTaskFeatureCount; i = bits_._Find_next(i)) f(i);
  }

 private:
  std::bitset<kTaskFeatureCount> bits_;
};

std::string_view feature_name(std::size_t i);

// What the extractor found out about one unit, before anything is decided.
struct CandidateFacts {
  Span unit;
  CueScan cues;
  bool todo_list = false;
  bool imperative = false;
  bool promise_verb = false;  // "Alex will clean up…": a promise followed by any verb
  bool rules_task = false;    // what the hand-written rules alone decide
  OwnerFind owner;
  bool item_owner = false;
  bool speaker_owns = false;
  bool assignee = false;
  bool asked = false;
  bool open_ask = false;
  std::optional<domain::DueGranularity> due_granularity;  // none: no due date
  bool due_deadline = false;
  bool due_vague = false;
  bool due_start_only = false;
  bool due_far = false;   // ten months off or more: mostly a past day read as next year's
  bool due_past = false;  // before the meeting: an event reported
  bool said_day = false;
  domain::TaskPriority priority = domain::TaskPriority::medium;
  bool hedged = false;
  bool question = false;
  bool opinion = false;
  bool standing_rule = false;
  bool done = false;
  bool flow_nearby = false;
  bool heading_line = false;
  bool all_labels = false;
  bool list_heading = false;
  bool list_item = false;
  bool table_row = false;
  bool speaker = false;
  bool first_unit = false;
  bool spoken = false;
  bool first_line = false;     // the meeting's first line: mostly its title
  bool dated_field = false;    // "更新：5月27日": the record's own day
  bool title_line = false;     // the record's title ("华东区销售周会 10月13日")
  bool reply_accepts = false;  // the next turn, someone else's, opens by accepting
  bool status_report = false;  // one's own work under way, reported ("我在整理…，进展正常")
  TaskShapes shapes;           // work said by its form, whatever the verb
  bool low_key = false;        // "if he has time", "有空的话": low-key work, not a hypothetical
};
TaskFeatures describe_candidate(const Doc& doc, const CandidateFacts& facts);

// The model's chance, in [0, 1], that a candidate with these features is a task.
double task_probability(const TaskFeatures& f);
// Whether a candidate with these features and this chance is kept as a task: what the hand-written rules call
// a task stays one unless something speaks against it (rules_contested) and the model agrees.
bool is_kept(const TaskFeatures& f, double probability);
// The confidence a kept task carries: its chance, and below one half when it is hedged.
double task_confidence(double probability, bool hedged);

}  // namespace tessaly::analysis
