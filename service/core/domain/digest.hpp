#pragma once
// SHA-256 of a meeting text, as the UI writes a source's digest: 64 lower-case hexadecimal digits.
#include <string>
#include <string_view>

namespace tessaly::domain {

std::string sha256_hex(std::string_view bytes);
bool is_sha256_hex(std::string_view text);

}  // namespace tessaly::domain
