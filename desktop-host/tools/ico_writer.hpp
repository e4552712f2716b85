#pragma once
// Writes a Windows icon file whose images are PNG streams (one per size, 32 bits per pixel).
#include <optional>
#include <string>
#include <vector>

namespace tessaly::host::tools {

struct PngSize {
  unsigned width;
  unsigned height;
};

// The size from a PNG's header, or nullopt when the bytes are not a PNG.
std::optional<PngSize> png_size(const std::string& png);

// The .ico bytes for the given PNG images, or nullopt when one is not a PNG or is larger than 256 px.
std::optional<std::string> make_ico(const std::vector<std::string>& pngs);

}  // namespace tessaly::host::tools
