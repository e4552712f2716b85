// The Windows icon file: header, one directory entry per PNG (256 written as 0), images after the directory.
#include <gtest/gtest.h>

#include <cstdint>

#include "ico_writer.hpp"

namespace tessaly::host::tools {
namespace {

// Builds only the start of a PNG: 8 signature bytes, a 4-byte length and the IHDR tag make 16,
// then width and height follow, high byte first. The explicit 16 is needed because the literal
// contains zero bytes.
std::string fake_png(uint32_t size, std::string_view tail) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((size >> shift) & 0xff);
  for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((size >> shift) & 0xff);
  return png + std::string(tail);
}

// Reads a little-endian number from its highest byte down: 01 00 gives 1. The cast stops bytes
// above 0x7f from being sign-extended.
uint32_t le(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(IcoWriter, WritesADirectoryOfPngImages) {
  const std::vector<std::string> pngs = {fake_png(16, "aa"), fake_png(256, "bbbb")};
  const auto ico = make_ico(pngs);
  ASSERT_TRUE(ico);
  EXPECT_EQ(le(*ico, 0, 2), 0u);
  EXPECT_EQ(le(*ico, 2, 2), 1u);
  EXPECT_EQ(le(*ico, 4, 2), 2u);
  const struct {
    size_t entry;
    unsigned width_byte;
    size_t png;
  } cases[] = {{6, 16, 0}, {22, 0, 1}};
  // The header takes 6 bytes and each entry 16, so images start at 38. The first is 26 bytes long,
  // which puts the second at 64; its 28 bytes end the file at 92.
  uint32_t expected_offset = 6 + 16 * 2;
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<unsigned char>((*ico)[c.entry]), c.width_byte);
    EXPECT_EQ(static_cast<unsigned char>((*ico)[c.entry + 1]), c.width_byte);
    EXPECT_EQ(le(*ico, c.entry + 4, 2), 1u);   // planes
    EXPECT_EQ(le(*ico, c.entry + 6, 2), 32u);  // bits per pixel
    EXPECT_EQ(le(*ico, c.entry + 8, 4), pngs[c.png].size());
    EXPECT_EQ(le(*ico, c.entry + 12, 4), expected_offset);
    EXPECT_EQ(ico->substr(expected_offset, pngs[c.png].size()), pngs[c.png]);
    expected_offset += static_cast<uint32_t>(pngs[c.png].size());
  }
  EXPECT_EQ(ico->size(), expected_offset);
}

// One bad image rejects the whole list, even after a good one. A size of 512 does not fit the
// one-byte field, where 0 already stands for 256.
TEST(IcoWriter, RefusesWhatItCannotStore) {
  EXPECT_FALSE(make_ico({}));
  EXPECT_FALSE(make_ico({"GIF89a not a png at all....."}));
  EXPECT_FALSE(make_ico({fake_png(512, "")}));
  EXPECT_FALSE(make_ico({fake_png(16, ""), "short"}));
}

}  // namespace
}  // namespace tessaly::host::tools
