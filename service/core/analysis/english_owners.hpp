#pragma once
// Owners as English says them, beyond "I'll" and "X will": a plan said in the present ("I'm starting the live
// page tomorrow", "today I'm picking up the ticket") is the speaker's own.
#include <cstddef>
#include <string_view>

#include "analysis/chars.hpp"

namespace tessaly::analysis {

// Length of "I'm <verb>ing" / "I am <verb>ing" at lower[i] (lower-cased text), 0 when none or when the verb
// thinks, hopes or waits rather than does ("I'm wondering", "I'm waiting on legal").
std::size_t first_person_plan_length(std::u32string_view lower, std::size_t i, std::size_t end);

// Length of an English aside that makes a task low-key or conditional ("if time allows", "when you get a
// chance", "time permitting") at lower[i], 0 when none.
std::size_t english_aside_length(std::u32string_view lower, std::size_t i);

// Where the words after such an aside set off by commas start ("Stefan, if time allows, to replace…" → at
// " to replace"), or `at` itself when there is none. at: the first comma.
std::size_t skip_set_off_aside(std::u32string_view lower, std::size_t at, std::size_t end);

// Whether the words at lower[i] say that the subject wants the work done rather than doing it ("[will] want
// the plan", "[will] need it by Friday", "[will] expect"), after a subject's "will".
bool wants_it_done(std::u32string_view lower, std::size_t i, std::size_t end);

// "let me know": the speaker asks to be told, and does nothing ("let me check" still promises).
inline bool asks_to_be_told(std::u32string_view lower, std::size_t i) { return lower.substr(i, 11) == U"let me know"; }

// Whether a reply takes up what was just said rather than bringing work of its own: it points back ("I'll
// have a go at it", "i can do that", "这个我来") or is only a few words ("我来吧").
bool refers_back(std::u32string_view lower, Span reply);

}  // namespace tessaly::analysis
