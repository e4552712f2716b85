#include "assets/asset_server.hpp"

#include <array>
#include <string>
#include <utility>

#include "assets/brotli_decode.hpp"

namespace tessaly::host::assets {

namespace {

const AssetEntry* find(AssetTable table, std::string_view path) {
  for (const auto& entry : table) {
    if (entry.path == path) return &entry;
  }
  return nullptr;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

const AssetEntry* resolve(AssetTable table, std::string_view path) {
  std::string wanted(path.empty() || path == "/" ? "/index.html" : path);
  if (wanted.front() != '/') wanted.insert(wanted.begin(), '/');
  if (const auto* entry = find(table, wanted)) return entry;
  if (const auto* entry = find(table, wanted + ".html")) return entry;
  std::string as_folder = wanted;
  if (as_folder.back() == '/') as_folder.pop_back();
  if (const auto* entry = find(table, as_folder + "/index.html")) return entry;
  return find(table, "/index.html");
}

std::string_view mime_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 19> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"},
  }};
  for (const auto& [extension, type] : types) {
    if (ends_with(path, extension)) return type;
  }
  return "application/octet-stream";
}

http::Response serve(AssetTable table, std::string_view path, std::string_view content_policy) {
  http::Response response;
  const AssetEntry* entry = resolve(table, path);
  if (entry == nullptr) {
    response.status = 404;
    return response;
  }
  auto bytes = decompress(*entry);
  if (!bytes) {
    response.status = 500;
    return response;
  }
  const auto type = mime_type_for(entry->path);
  response.set_header("Content-Type", std::string(type));
  if (ends_with(entry->path, ".html")) response.set_header("Content-Security-Policy", std::string(content_policy));
  response.body = std::move(*bytes);
  return response;
}

}  // namespace tessaly::host::assets
