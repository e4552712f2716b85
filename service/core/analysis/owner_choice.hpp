#pragma once
// Who owns a task, chosen among everyone who could: nobody, the one who speaks, the ones who answer, every
// person, post and department named in the task's words and in the turns that settle it, a list item's owner,
// and the owner the rules already chose (owners.hpp, turns.hpp). Each candidate is described by named yes/no
// features (how it was found, where it stands, what follows it); a conditional logit trained on the annotated
// meetings (bench/analysis/train-owners, owner_model_weights.cpp) scores them and the best wins. Its prior keeps
// the rules' choice, so the model moves away from it only where the meetings show that it should.
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analysis/extractor.hpp"
#include "analysis/roster.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// clang-format off
#define TESSALY_OWNER_FEATURES(X)                                                                              \
  X(cascade) X(cascade_nobody) X(cascade_speaker) X(cascade_reply_speaker) X(cascade_only)                    \
  X(nobody) X(nobody_group) X(nobody_no_names) X(nobody_asked) X(nobody_open)                                  \
  X(speaker) X(speaker_generic) X(speaker_first_person) X(speaker_promise) X(speaker_you) X(speaker_we)        \
  X(speaker_reply_turn) X(speaker_no_names) X(speaker_asked) X(speaker_open) X(speaker_list)                  \
  X(reply_speaker) X(reply_first) X(reply_accepts) X(reply_first_person) X(reply_promise) X(reply_names)       \
  X(reply_you) X(reply_asked) X(reply_open)                                                                     \
  X(named) X(named_known) X(named_guess) X(named_unit) X(named_role) X(named_latin) X(named_title_form)        \
  X(named_in_reply) X(named_first) X(named_later) X(named_at_start) X(named_set_off) X(named_twice)           \
  X(then_you) X(then_lead) X(then_assist) X(then_de) X(then_said) X(then_comma) X(then_verb) X(then_here) X(then_please) X(then_when)     \
  X(before_assign) X(before_object) X(before_said) X(named_asked) X(named_open) X(named_outside) X(after_each) X(after_unit)             \
  X(item_owner) X(prev_speaker) X(prev_you) X(next_speaker) X(next_accepts) X(next_first_person)              \
  X(next_you) X(shape_speaker) X(shape_full_han) X(shape_title_form) X(shape_unit) X(shape_latin_cap)        \
  X(shape_lower) X(shape_digit) X(shape_long) X(shape_generic) X(shape_acronym) X(you_named_vs_speaker) X(first_person_vs_none) X(part_of_cascade) X(holds_cascade)   \
  X(speaker_vs_nobody) X(speaker_vs_speaker) X(speaker_vs_reply) X(speaker_vs_named) X(speaker_vs_item) \
  X(speaker_vs_only) X(reply_speaker_vs_nobody) X(reply_speaker_vs_speaker) X(reply_speaker_vs_reply) \
  X(reply_speaker_vs_named) X(reply_speaker_vs_item) X(reply_speaker_vs_only) X(named_vs_nobody) \
  X(named_vs_speaker) X(named_vs_reply) X(named_vs_named) X(named_vs_item) X(named_vs_only) \
  X(item_owner_vs_nobody) X(item_owner_vs_speaker) X(item_owner_vs_reply) X(item_owner_vs_named) \
  X(item_owner_vs_item) X(item_owner_vs_only) X(nobody_vs_nobody) X(nobody_vs_speaker) X(nobody_vs_reply) \
  X(nobody_vs_named) X(nobody_vs_item) X(nobody_vs_only) X(prev_speaker_vs_nobody) X(prev_speaker_vs_speaker) \
  X(prev_speaker_vs_reply) X(prev_speaker_vs_named) X(prev_speaker_vs_item) X(prev_speaker_vs_only) \
  X(next_speaker_vs_nobody) X(next_speaker_vs_speaker) X(next_speaker_vs_reply) X(next_speaker_vs_named) \
  X(next_speaker_vs_item) X(next_speaker_vs_only)
// clang-format on

enum class OwnerFeature : std::size_t {
#define TESSALY_ENUM(name) name,
  TESSALY_OWNER_FEATURES(TESSALY_ENUM)
#undef TESSALY_ENUM
      count
};

inline constexpr std::size_t kOwnerFeatureCount = static_cast<std::size_t>(OwnerFeature::count);

std::string_view owner_feature_name(std::size_t i);

struct OwnerCandidate {
  std::optional<std::u32string> name;  // as the roster writes it; none: nobody
  std::bitset<kOwnerFeatureCount> features;
  double score = 0;
  void set(OwnerFeature f) { features.set(static_cast<std::size_t>(f)); }
  bool has(OwnerFeature f) const { return features.test(static_cast<std::size_t>(f)); }
};

// One task's candidates as the model saw them (for the training tool).
struct OwnerChoiceTrace {
  Span evidence;
  std::vector<OwnerCandidate> candidates;
  std::size_t chosen = 0;
};

// The candidates of one task, the rules' current owner among them (f.owner, already as the roster writes it).
// speakers: every speaker of the meeting as the roster writes them. Only text before `until` (the end of a
// re-parsed range) is read.
std::vector<OwnerCandidate> owner_candidates(const Doc& doc, const Segmentation& seg, const Roster& roster,
                                             const std::unordered_set<std::u32string>& speakers, const Found& f,
                                             std::size_t until);

// Index of the best-scoring candidate, unless it beats the rules' choice by less than the trained margin.
std::size_t choose_owner(std::vector<OwnerCandidate>& candidates);

// Re-chooses the owner of every task in found.
void choose_owners(const Doc& doc, const Segmentation& seg, const Roster& roster, std::size_t until,
                   std::vector<Found>& found, std::vector<OwnerChoiceTrace>* trace = nullptr);

}  // namespace tessaly::analysis
