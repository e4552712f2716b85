#pragma once
// %XX escapes of URL paths and query strings.
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// The bytes that text stands for; "+" is a space when plus_is_space (query strings). nullopt when an escape is
// cut short or not hexadecimal. The result may be any bytes: callers check what they need (UTF-8, no NUL).
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space);

}  // namespace tessaly
