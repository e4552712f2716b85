// One rule for white space: the body reader's trim, the analyser's and the code-point test agree.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "analysis/chars.hpp"
#include "api/body_reader.hpp"
#include "common/utf8.hpp"
#include "common/white_space.hpp"

namespace tessaly {
namespace {

TEST(WhiteSpace, TheBodyReaderAndTheAnalyserTrimTheSameCodePoints) {
  struct Case {
    char32_t cp;
    bool white;
  };
  // The set isn't Unicode's White_Space property: 0xFEFF counts here, while 0x85 doesn't.
  const Case cases[] = {
      {U' ', true},    {U'\t', true},   {U'\n', true},  {U'\r', true},  {0x0B, true},   {0x0C, true},
      {0xA0, true},    {0x1680, true},  {0x2000, true}, {0x200A, true}, {0x2028, true}, {0x2029, true},
      {0x202F, true},  {0x205F, true},  {0x3000, true}, {0xFEFF, true}, {0x85, false},  {0x200B, false},
      {0x200C, false}, {0x180E, false}, {0x1F, false},  {U'a', false},  {U'会', false}, {0x1F600, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    // The code point stands on both sides of x, so a trim that handles only one end fails. If it
    // is white, each trim leaves just x; otherwise each leaves more.
    const std::u32string text{c.cp, U'x', c.cp};
    const std::string bytes = utf8::encode(text);
    EXPECT_EQ(is_white_space(c.cp), c.white);
    EXPECT_EQ(trim_white_space(bytes) == "x", c.white);
    EXPECT_EQ(analysis::trim(text, {0, text.size()}).size() == 1, c.white);

    // serialize escapes the control characters, so the reader gets valid JSON and meets them only
    // after parsing.
    auto body = api::BodyReader::parse(boost::json::serialize(boost::json::object{{"title", bytes}}));
    ASSERT_TRUE(body.ok());
    // The longest text is 3 code points or 9 bytes, so the limit of 10 never interferes.
    EXPECT_EQ(body->required_string("title", 1, 10) == "x", c.white);
  }
}

TEST(WhiteSpace, MalformedBytesCountAsText) {
  EXPECT_EQ(trim_white_space(" \xe3\x80"), "\xe3\x80");           // U+3000 cut short
  EXPECT_EQ(trim_white_space("\x80 a "), "\x80 a");               // a lone continuation byte
  EXPECT_EQ(trim_white_space("\xe0\x80\xa0x"), "\xe0\x80\xa0x");  // an overlong space
}

}  // namespace
}  // namespace tessaly
