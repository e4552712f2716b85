#pragma once
// White space, the one rule for every part of the service: what the UI's String.prototype.trim removes
// (ECMAScript's WhiteSpace and LineTerminator), so that both sides trim and call blank the same texts.
// U+3000 is white space; U+0085 (NEL) and U+200B (zero-width space) are not.
#include <string_view>

namespace tessaly {

bool is_white_space(char32_t cp);
// Trims UTF-8 text at both ends; a malformed sequence counts as text.
std::string_view trim_white_space(std::string_view text);

}  // namespace tessaly
