// UTF-8 decoding refuses every malformed sequence wherever it stands, and encoding gives back the bytes decoded.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/utf8.hpp"

namespace tessaly {
namespace {

TEST(Utf8, DecodesWellFormedTextAndRefusesMalformedSequences) {
  struct Case {
    std::string bytes;
    std::optional<std::u32string> code_points;
  };
  const Case cases[] = {
      {"", U""},
      {"a\n", U"a\n"},
      {"\xc3\xa9", U"\u00e9"},
      {"\xe4\xbc\x9a\xe8\xae\xae", U"会议"},
      {"\xe0\xa0\x80", U"\u0800"},  // the smallest three-byte code point
      {"\xef\xbf\xbf", U"\uffff"},
      {"\xed\x9f\xbf\xee\x80\x80", U"\ud7ff\ue000"},  // either side of the surrogates
      {"x\xf0\x9f\x98\x80y", U"x\U0001F600y"},
      {"\xe0\x80\x80", std::nullopt},  // overlong
      {"\xc0\xaf", std::nullopt},
      {"\xed\xa0\x80", std::nullopt},  // a surrogate
      {"\xed\xbf\xbf", std::nullopt},
      {"\xe4\xbc", std::nullopt},  // cut short at the end
      {"\xe4\xbc"
       "a",
       std::nullopt},  // cut short before ASCII
      {"\xe4"
       "a"
       "\x9a",
       std::nullopt},                      // a continuation byte missing in the middle
      {"\xe4\xbc\xc3\xa9", std::nullopt},  // a lead byte where a continuation belongs
      {"\x9a", std::nullopt},
      {"\xf4\x90\x80\x80", std::nullopt},  // beyond U+10FFFF
      {"\xff", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(utf8::decode(c.bytes), c.code_points);
    EXPECT_EQ(utf8::is_valid(c.bytes), c.code_points.has_value());
    if (c.code_points) {
      EXPECT_EQ(utf8::encode(*c.code_points), c.bytes);
      EXPECT_EQ(utf8::length(c.bytes), c.code_points->size());
    }
  }
}

}  // namespace
}  // namespace tessaly
