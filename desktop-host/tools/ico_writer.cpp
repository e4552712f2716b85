/*
 * Packs PNG streams into one icon file: a header, one directory entry per image, then the PNG
 * bytes unchanged and in the same order. make_ico takes each image's dimensions from png_size and
 * writes all entries before any image, because an entry states where its image starts. The put
 * helpers write the low byte first, as the icon format wants, while PNG stores its sizes high byte
 * first.
 */
#include "ico_writer.hpp"

#include <cstdint>
#include <string_view>

namespace tessaly::host::tools {

namespace {

void put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8);
}

void put32(std::string& out, uint32_t value) {
  put16(out, static_cast<uint16_t>(value & 0xffff));
  put16(out, static_cast<uint16_t>(value >> 16));
}

uint32_t big_endian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<PngSize> png_size(const std::string& png) {
  constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
  // Width is at 16 and height at 20, so 24 bytes are needed. The length test comes first because
  // compare throws when its position is past the end.
  if (png.size() < 24 || std::string_view(png).substr(0, 8) != signature || png.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  return PngSize{big_endian32(png, 16), big_endian32(png, 20)};
}

std::optional<std::string> make_ico(const std::vector<std::string>& pngs) {
  if (pngs.empty() || pngs.size() > 0xffff) return std::nullopt;
  constexpr uint32_t header_size = 6;
  constexpr uint32_t entry_size = 16;
  std::string out;
  put16(out, 0);  // reserved
  put16(out, 1);  // type: icon
  put16(out, static_cast<uint16_t>(pngs.size()));
  // For two images the first starts at 6 + 16 * 2 = 38; if it has 1000 bytes, the second starts at
  // 1038.
  uint32_t offset = header_size + entry_size * static_cast<uint32_t>(pngs.size());
  for (const auto& png : pngs) {
    const auto size = png_size(png);
    if (!size || size->width == 0 || size->height == 0 || size->width > 256 || size->height > 256) return std::nullopt;
    out += static_cast<char>(size->width == 256 ? 0 : size->width);  // 0 stands for 256
    out += static_cast<char>(size->height == 256 ? 0 : size->height);
    out += '\0';     // no palette
    out += '\0';     // reserved
    put16(out, 1);   // colour planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<uint32_t>(png.size()));
    put32(out, offset);
    offset += static_cast<uint32_t>(png.size());
  }
  for (const auto& png : pngs) out += png;
  return out;
}

}  // namespace tessaly::host::tools
