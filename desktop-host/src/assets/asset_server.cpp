/*
 * Maps a request path to an embedded file, decompresses it and builds the HTTP answer. serve()
 * runs resolve(), then the shared cache of decoded files, then the MIME lookup. warm() fills the
 * same cache from another thread, so whichever side reaches an entry second waits for or reuses
 * the first one's result. The cache is keyed by the address of the entry, so the tables must stay
 * in place while they are served.
 */
#include "assets/asset_server.hpp"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

// The decompressed bytes of every entry that was asked for, decoded once: the first paint asks for the same
// few files the warm-up decodes, so neither decodes a file twice.
class DecodedFiles {
 public:
  std::shared_ptr<const std::optional<std::string>> get(const AssetEntry& entry) {
    Slot* slot = nullptr;
    {
      // The mutex covers only the slot lookup, so decoding one file does not hold up requests for
      // the others.
      std::lock_guard lock(mutex_);
      slot = &slots_[&entry];
    }
    // A second caller for the same entry blocks here until the first has decoded it. A failed
    // decode is stored as nullopt as well and is not tried again.
    std::call_once(slot->once,
                   [&] { slot->bytes = std::make_shared<const std::optional<std::string>>(decompress(entry)); });
    return slot->bytes;
  }

 private:
  struct Slot {
    std::once_flag once;
    std::shared_ptr<const std::optional<std::string>> bytes;
  };
  std::mutex mutex_;
  std::map<const AssetEntry*, Slot> slots_;  // node-based: a slot stays where it is while others are added
};

DecodedFiles& decoded_files() {
  static DecodedFiles files;
  return files;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

const AssetEntry* resolve(AssetTable table, std::string_view path) {
  std::string wanted(path.empty() || path == "/" ? "/index.html" : path);
  if (wanted.front() != '/') wanted.insert(wanted.begin(), '/');
  // With no closer match, "/record" tries "/record", "/record.html", "/record/index.html" and then
  // "/index.html".
  if (const auto* entry = find(table, wanted)) return entry;
  if (const auto* entry = find(table, wanted + ".html")) return entry;
  std::string as_folder = wanted;
  // Turns "/notes/" into "/notes", so the next lookup is for "/notes/index.html" and not
  // "/notes//index.html".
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
  // The dot is part of each suffix, so "app.mjs" does not match ".js" and the order of the table
  // does not matter. The comparison is case-sensitive.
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
  auto bytes = decoded_files().get(*entry);
  if (!*bytes) {
    response.status = 500;
    return response;
  }
  // The type follows the entry found, not the path asked for: a route that fell back to
  // "/index.html" must be labelled as HTML.
  const auto type = mime_type_for(entry->path);
  response.set_header("Content-Type", std::string(type));
  if (ends_with(entry->path, ".html")) response.set_header("Content-Security-Policy", std::string(content_policy));
  response.body = **bytes;
  return response;
}

void warm(AssetTable table) {
  for (const auto& entry : table) (void)decoded_files().get(entry);
}

}  // namespace tessaly::host::assets
