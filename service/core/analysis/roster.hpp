#pragma once
// The people of one meeting: names from attendee lines, speaker labels, @mentions, list and table owners,
// names said with a title, and owners named in full anywhere. An owner said as a short form (小孟, 子涵,
// 邹经理, 老唐, Tom) or a role (前端) reads as the one full name it can only mean; a title after a full name
// goes (胡雅琴老师 → 胡雅琴). Forms that fit two people stay as said.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

class Roster {
 public:
  // A name as the text writes it; full names also register their short forms. marked: the context says it
  // is a name ("护士长罗雪梅"), so any name-shaped word counts as one.
  void add(std::u32string_view name, bool marked = false);
  // "priya", "dr mensah": a name said in lower-case speech, to be written "Priya", "Dr Mensah".
  void add_spoken(std::u32string_view said);
  // "张伟（前端）": the role names that person.
  void add_role(std::u32string_view role, std::u32string_view name);
  // "发言人3" is 费晓东: a generic speaker label that the meeting shows to be one person. A label shown to be
  // two people stays as said.
  void name_speaker(std::u32string_view label, std::u32string_view name);
  std::u32string resolve(std::u32string_view said) const;
  // Whether two names said resolve to the same form, compared where the roster keeps them, without copies.
  bool same_form(std::u32string_view a, std::u32string_view b) const { return resolved(a) == resolved(b); }
  // Whether a full name with this surname is known.
  bool knows_surname(std::u32string_view surname) const { return surnames_.contains(std::u32string(surname)); }
  // Every full name and every short form that names one person, so that the name rules know them.
  void add_to(NameBook& book) const;
  // "@陈浩然" said in a meeting where 陈浩然 never speaks but "陈浩然爸爸" does: the child's name is said to the
  // parent. speakers: every speaker label of the meeting.
  void link_parents(const std::unordered_set<std::u32string>& speakers);

 private:
  void add_short_form(std::u32string key, const std::u32string& full);
  std::u32string resolve_name(std::u32string_view said) const;
  std::u32string resolve_uncached(std::u32string_view said) const;
  // The form said resolves to, kept until the roster changes (a reference valid until then).
  const std::u32string& resolved(std::u32string_view said) const;
  // Every change to the roster may change what a name resolves to.
  void forget_resolved() {
    if (!resolved_.empty()) resolved_.clear();
  }
  std::unordered_map<std::u32string, std::u32string> full_;      // full names, as themselves
  std::unordered_map<std::u32string, std::u32string> short_;     // short form → full name ("" when ambiguous)
  std::unordered_map<std::u32string, std::u32string> surnames_;  // surname → full name ("" when two share it)
  std::unordered_map<std::u32string, std::u32string> speakers_;  // generic label → name ("" when ambiguous)
  // "Bea" for Beatriz Moreno, "Mo" for Mohammed K: the start of one person's given name ("" when it starts two),
  // asked only when no name or short form is said so.
  std::unordered_map<std::u32string, std::u32string> given_starts_;
  // "Wang" for 王浩: a Han surname as English spells it ("" when two people have it).
  std::unordered_map<std::u32string, std::u32string> spelled_surnames_;
  std::unordered_set<std::u32string> labels_;  // 小菁, 老鲍: short forms that label someone
  // What each name said resolves to, since the roster last changed: the same few people are resolved for task
  // after task and turn after turn, and resolving reads the name's post, title and several tables. Looked up
  // by view, without a copy.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u32string_view s) const { return std::hash<std::u32string_view>{}(s); }
  };
  mutable std::unordered_map<std::u32string, std::u32string, Hash, std::equal_to<>> resolved_;
  std::vector<std::u32string> parents_;  // 一诺妈妈, 陈浩然爸爸: parents by their child
};

// A Han name with a given name (孟凡宇, 吕婷), not a title form (王总) or 小/老 + surname.
bool full_han_name(std::u32string_view n);

// "发言人3", "Speaker 2": a label that says nothing about who speaks.
bool is_generic_label(std::u32string_view s);

// Length of an English honorific ("Mr ", "Dr. ", "Sister ") that name starts with, 0 when none.
std::size_t english_honorific_length(std::u32string_view name);

// A full name said with a title ("胡雅琴老师") without it; anything else unchanged.
std::u32string without_title(std::u32string_view name);

// Attendee lines ("出席：…", "参会人员：…", "Present: …") and names said with a title, read from the whole
// text; speakers and item owners from the segmentation.
Roster build_roster(const Doc& doc, const Segmentation& seg);

// True when the line at [start, end) lists who attended rather than saying anything to do.
bool is_attendee_line(const Doc& doc, Span line);

}  // namespace tessaly::analysis
