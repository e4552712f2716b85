#pragma once
// Turns $N parameters into a dialect's own form. SQLite numbers a bare "$N" by first appearance rather than
// by N, so "SELECT $2, $1" would bind backwards; "?N" is bound by its number.
#include <string>
#include <string_view>

namespace tessaly::store {

// Rewrites every $N outside string literals, quoted identifiers and comments to ?N.
std::string rewrite_dollar_params(std::string_view sql);
// The highest N of the $N outside literals and comments (0 when there is none).
int highest_dollar_param(std::string_view sql);

}  // namespace tessaly::store
