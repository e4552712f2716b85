#pragma once
// Keys derived from task titles: the normalised form that decides "the same task" during a parse, and the
// case-folded form that searches match against (SQL's own lower() folds ASCII only).
#include <string>
#include <string_view>

namespace tessaly::domain {

// Lower-case letters (ASCII, Latin, Greek, Cyrillic, full-width) of valid UTF-8 text; everything else as is.
std::string fold_case(std::string_view text);
// fold_case, full-width ASCII made half-width, white space and punctuation (ASCII and CJK) dropped.
std::string normalise_title(std::string_view title);
// A LIKE pattern that matches text containing `needle` literally; '\' is the escape character.
std::string like_contains_pattern(std::string_view needle);

}  // namespace tessaly::domain
