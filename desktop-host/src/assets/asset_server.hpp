#pragma once
// Answers the web view's requests for UI files from the embedded table.
#include <string>
#include <string_view>

#include "assets/asset_table.hpp"
#include "http/message.hpp"

namespace tessaly::host::assets {

// The entry for a request path: as is ("" and "/" mean "/index.html"), then with ".html", then with
// "/index.html", finally "/index.html" itself (history-mode routes). nullptr only when even that is missing.
const AssetEntry* resolve(AssetTable table, std::string_view path);

std::string_view mime_type_for(std::string_view path);

// The decompressed file with its Content-Type, and the content security policy on every HTML answer.
// 404 when the table has no page at all, 500 when an entry does not decompress.
// Each entry is decompressed once and kept.
http::Response serve(AssetTable table, std::string_view path, std::string_view content_policy);

// Decompresses every entry ahead of its first request (run off the window's thread at start).
void warm(AssetTable table);

}  // namespace tessaly::host::assets
