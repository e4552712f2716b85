#pragma once
#include <optional>
#include <string>

#include "assets/asset_table.hpp"

namespace tessaly::host::assets {

// nullopt when the bytes are not a complete Brotli stream of the recorded size.
std::optional<std::string> decompress(const AssetEntry& entry);

}  // namespace tessaly::host::assets
