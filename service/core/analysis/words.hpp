#pragma once
// The word lists of the rules, each in one place. Latin entries are lower case (they are matched against the
// lower-cased text).
#include <string_view>
#include <vector>

#include "analysis/lexicon.hpp"

namespace tessaly::analysis::words {

enum CueTag { kStrongVerb = 1, kRequest = 2, kMarker = 3, kWeakVerb = 4 };
// kStatus: work in progress, reported (a plan only with a word of the future); kRule: a standing rule or an
// announcement; kNoAction: "nothing to follow up".
enum BlockerTag { kDone = 1, kOpinion = 2, kHypothetical = 3, kCancelled = 4, kStatus = 5, kRule = 6, kNoAction = 7 };
enum PriorityTag { kHigh = 1, kLow = 2 };

// The verbs that hand a person responsibility for a task (负责, 牵头, 跟进, 主导...): one list that the cue,
// owner and title rules all build on.
const std::vector<std::u32string_view>& responsibility_verbs();
const Lexicon& responsibility_lexicon();
bool is_responsibility_verb(std::u32string_view word);

const Lexicon& action_cues();     // CueTag
const Lexicon& blockers();        // BlockerTag
const Lexicon& priorities();      // PriorityTag
const Lexicon& incident_words();  // what makes "P2" the grade of an incident (故障, incident)
const Lexicon& must_words();      // 必须, must: urgent only beside one of must_contexts()
const Lexicon& must_contexts();   // 隐患, 今天, today...
const Lexicon& hedges();          // may, perhaps, try...
const Lexicon& fillers();         // spoken fillers removed from titles
const Lexicon& connectors();      // leading "also / then" words removed from titles
const Lexicon& future_markers();  // words that make "verb + 了" a plan rather than a report
const Lexicon& group_subjects();  // subjects that name no single owner
const Lexicon& list_headers();    // headings that open a list of to-dos ("待办：", "Action items:")
const Lexicon& heading_words();   // words before a colon that are not speakers ("注意：", "时间：")
const Lexicon& speaker_roles();   // roles that may speak ("主持人：", "PM:")
const Lexicon& replies();
const Lexicon& universal_words();  // 所有, 一律, 都要: what a rule says of everyone         // short answers that open
                                   // a turn ("好，", "行，", "收到，")

}  // namespace tessaly::analysis::words
