#pragma once
// Owners as English says them, beyond "I'll" and "X will": a plan said in the present ("I'm starting the live
// page tomorrow", "today I'm picking up the ticket") is the speaker's own.
#include <cstddef>
#include <string_view>

namespace tessaly::analysis {

// Length of "I'm <verb>ing" / "I am <verb>ing" at lower[i] (lower-cased text), 0 when none or when the verb
// thinks, hopes or waits rather than does ("I'm wondering", "I'm waiting on legal").
std::size_t first_person_plan_length(std::u32string_view lower, std::size_t i, std::size_t end);

}  // namespace tessaly::analysis
