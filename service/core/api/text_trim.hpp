#pragma once
// White space as the UI's String.prototype.trim sees it, so that both sides trim the same characters
// (the ideographic space U+3000 included).
#include <string_view>

namespace tessaly::api {

bool is_white_space(char32_t cp);
// Trims valid UTF-8 text at both ends.
std::string_view trim(std::string_view text);

}  // namespace tessaly::api
