#pragma once
// Owners as English says them, beyond "I'll" and "X will": a plan said in the present ("I'm starting the live
// page tomorrow", "today I'm picking up the ticket") is the speaker's own.
#include <cstddef>
#include <string_view>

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

}  // namespace tessaly::analysis
