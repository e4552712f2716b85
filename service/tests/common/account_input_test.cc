// The address form, password rule and white space shared with the sign-in page.
#include <gtest/gtest.h>

#include "api/account_input.hpp"
#include "common/white_space.hpp"

namespace tessaly::api {
namespace {

// An accepted address has a single @ with text before it, and a dot after it with text on both
// sides. Doubled dots inside the domain pass, and so do non-ASCII letters, but white space is
// refused, Unicode spaces included.
TEST(AccountInput, EmailForm) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"a@b.c", true},
      {"first.last+tag@mail.example.com", true},
      {"a@b..c", true},
      {"\xe5\xbc\xa0\xe4\xb8\x89@\xe4\xbe\x8b\xe5\xad\x90.\xe4\xb8\xad\xe5\x9b\xbd", true},  // 张三@例子.中国
      {"", false},
      {"a", false},
      {"a@b", false},
      {"@b.c", false},
      {"a@.c", false},
      {"a@b.", false},
      {"a@@b.c", false},
      {"a@b@c.d", false},
      {"a b@c.d", false},
      {"a@b.c\td", false},
      {"a\xe3\x80\x80@b.c", false},  // ideographic space
      {"a\xc2\xa0@b.c", false},      // no-break space
  };
  for (const auto& c : cases) EXPECT_EQ(is_email_form(c.text), c.ok) << c.text;
}

// Eight characters with both a Latin letter and a digit are enough. "A1" plus six Chinese
// characters counts as eight, though it takes 20 bytes; eight Chinese characters alone are refused
// because they supply neither a letter nor a digit.
TEST(AccountInput, PasswordRule) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"secret12", true},
      {"12345678a", true},
      {"A1\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86\xe7\xa0\x81", true},
      {"secret1", false},
      {"secretsecret", false},
      {"1234567890", false},
      {"\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86\xe7\xa0\x81", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_strong_password(c.text), c.ok) << c.text;
}

// Only the ends are trimmed, so the space inside "a b" stays. White space is matched as whole
// UTF-8 sequences, which is why U+2000 goes while U+200B, differing in its last byte alone, stays.
TEST(AccountInput, TrimMatchesTheBrowsersWhiteSpace) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"  a b  ", "a b"},
      {"\t\r\n\v\fa\n", "a"},
      {"\xe3\x80\x80\xe4\xbc\x9a\xe3\x80\x80", "\xe4\xbc\x9a"},  // U+3000 around 会
      {"\xef\xbb\xbfx\xc2\xa0", "x"},                            // BOM and no-break space
      {"\xe2\x80\x80y\xe2\x80\xa8", "y"},                        // U+2000, U+2028
      {"\xe2\x80\x8bz", "\xe2\x80\x8bz"},                        // zero-width space is not white space
      {"   ", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_white_space(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tessaly::api
