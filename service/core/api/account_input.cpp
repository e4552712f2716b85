/*
 * Reads and checks the account fields of a request body. The readers do not fail by themselves:
 * they note form errors in the BodyReader and still return a string, so a handler must call
 * finish() before it uses the values. The pure checks work on text alone and note nothing.
 */
#include "api/account_input.hpp"

#include "common/utf8.hpp"
#include "common/white_space.hpp"

namespace tessaly::api {
namespace {

constexpr std::size_t kMaxEmailLength = 254;
constexpr std::size_t kMinPasswordLength = 8;
constexpr std::size_t kMaxPasswordLength = 256;

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_email_form(std::string_view text) {
  const auto decoded = utf8::decode(text);
  if (!decoded) return false;
  const std::u32string& s = *decoded;
  std::size_t at = std::u32string::npos;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (is_white_space(s[i])) return false;
    if (s[i] == U'@') {
      if (at != std::u32string::npos) return false;
      at = i;
    }
  }
  if (at == std::u32string::npos || at == 0) return false;
  // After the "@": some text, a full stop, some text (any of its full stops will do).
  const std::u32string domain = s.substr(at + 1);
  // Starts at 1 and stops before the last character, so the full stop has text on both sides:
  // "b.c" passes, ".com" and "b." do not. Writing i + 1 < size() also keeps an empty domain from
  // wrapping below zero.
  for (std::size_t i = 1; i + 1 < domain.size(); ++i) {
    if (domain[i] == U'.') return true;
  }
  return false;
}

// Length counts code points, not bytes: "密码abc123" has 8 and passes. Invalid UTF-8 counts as weak.
bool is_strong_password(std::string_view password) {
  const auto decoded = utf8::decode(password);
  if (!decoded || decoded->size() < kMinPasswordLength) return false;
  bool letter = false;
  bool digit = false;
  for (char32_t c : *decoded) {
    letter = letter || is_ascii_letter(c);
    digit = digit || is_ascii_digit(c);
  }
  return letter && digit;
}

std::string read_email(BodyReader& body) {
  std::string email = body.required_string("email", 1, kMaxEmailLength);
  if (email.empty()) return email;
  // Only ASCII letters change; the bytes of multi-byte characters lie outside A-Z.
  for (char& c : email) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (!is_email_form(email)) {
    body.add_error("email", "邮箱格式不正确");
    return {};
  }
  return email;
}

std::string read_new_password(BodyReader& body, std::string_view key) {
  std::string password = body.raw_text(key);
  // The password rules apply only to a string that was sent. has() must come first, since at()
  // throws on a missing key.
  if (!body.has(key) || !body.object().at(key).is_string()) return password;
  if (utf8::length(password) > kMaxPasswordLength) {
    body.add_error(std::string(key), "密码不能超过 " + std::to_string(kMaxPasswordLength) + " 个字符");
  } else if (!is_strong_password(password)) {
    body.add_error(std::string(key), "密码至少 8 位，且需同时包含字母和数字");
  }
  return password;
}

std::string read_code(BodyReader& body) { return body.required_string("code", 0, 64); }

// Counts bytes, so full-width digits fail.
bool is_code_form(std::string_view code) {
  return code.size() == 6 && code.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace tessaly::api
