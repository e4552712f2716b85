#pragma once
// Checks of account input that the API shares with the UI's own rules.
#include <optional>
#include <string>
#include <string_view>

#include "api/body_reader.hpp"

namespace tessaly::api {

// True when the text (already trimmed) has the UI's address form: no white space or "@" but the one "@",
// and a full stop with text on both sides after it.
bool is_email_form(std::string_view text);
// At least 8 characters with a Latin letter and a digit.
bool is_strong_password(std::string_view password);

// Reads "email": trimmed, lower-cased and checked.
std::string read_email(BodyReader& body);
// Reads a new password (untrimmed) and applies the password rule.
std::string read_new_password(BodyReader& body, std::string_view key = "password");
// Reads a code field; its form is checked by the flow (a malformed code is simply a wrong one).
std::string read_code(BodyReader& body);
// Exactly six digits.
bool is_code_form(std::string_view code);

}  // namespace tessaly::api
