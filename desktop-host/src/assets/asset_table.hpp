#pragma once
// The UI's build output as embedded at build time: each file's path and its Brotli-compressed bytes.
#include <cstddef>
#include <span>
#include <string_view>

namespace tessaly::host::assets {

struct AssetEntry {
  std::string_view path;  // begins with "/"
  const unsigned char* data;
  std::size_t size;           // compressed
  std::size_t original_size;  // after decompression
};

using AssetTable = std::span<const AssetEntry>;

// The UI files of this build (generated from the UI's dist folder).
AssetTable embedded_assets();
// The application icon as PNG files "/icon-16.png" ... "/icon-256.png" (generated from the SVG).
AssetTable embedded_icons();

}  // namespace tessaly::host::assets
