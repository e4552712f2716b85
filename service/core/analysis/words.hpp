#pragma once
// The word lists of the rules, each in one place. Latin entries are lower case (they are matched against the
// lower-cased text).
#include "analysis/lexicon.hpp"

namespace tessaly::analysis::words {

enum CueTag { kStrongVerb = 1, kRequest = 2, kMarker = 3, kWeakVerb = 4 };
enum BlockerTag { kDone = 1, kOpinion = 2, kHypothetical = 3, kCancelled = 4 };
enum PriorityTag { kHigh = 1, kLow = 2 };

const Lexicon& action_cues();     // CueTag
const Lexicon& blockers();        // BlockerTag
const Lexicon& priorities();      // PriorityTag
const Lexicon& hedges();          // may, perhaps, try...
const Lexicon& fillers();         // spoken fillers removed from titles
const Lexicon& connectors();      // leading "also / then" words removed from titles
const Lexicon& future_markers();  // words that make "verb + 了" a plan rather than a report
const Lexicon& group_subjects();  // subjects that name no single owner
const Lexicon& list_headers();    // headings that open a list of to-dos ("待办：", "Action items:")
const Lexicon& heading_words();   // words before a colon that are not speakers ("注意：", "时间：")
const Lexicon& speaker_roles();   // roles that may speak ("主持人：", "PM:")
const Lexicon& replies();         // short answers that open a turn ("好，", "行，", "收到，")

}  // namespace tessaly::analysis::words
