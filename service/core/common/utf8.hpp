#pragma once
// UTF-8 text with positions in code points, as every offset on the wire counts them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly::utf8 {

// True when text is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool is_valid(std::string_view text);
// Number of code points; text must be valid.
std::size_t length(std::string_view text);
// Decodes the code point that starts at text[i] into out; gives its length in bytes, 0 when the bytes there are
// malformed (overlong, surrogate, above U+10FFFF, cut short). The one decoder of the service.
std::size_t decode_at(std::string_view text, std::size_t i, char32_t& out);
// Decodes valid UTF-8; nullopt for malformed input.
std::optional<std::u32string> decode(std::string_view text);
std::string encode(std::u32string_view text);
void append(std::string& out, char32_t cp);

}  // namespace tessaly::utf8
