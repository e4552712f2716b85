/*
 * Maps a file name to a Content-Type by scanning a small table for its last extension, ignoring
 * case.
 */
#include "media_types.hpp"

#include "http/message.hpp"

namespace tessaly::server {
namespace {

struct MediaType {
  std::string_view extension;
  std::string_view type;
};

// Extensions include the dot, because the lookup cuts the name at the dot itself.
constexpr MediaType kMediaTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json; charset=utf-8"},
    {".webmanifest", "application/manifest+json; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".webp", "image/webp"},
    {".ico", "image/x-icon"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".wasm", "application/wasm"},
    {".txt", "text/plain; charset=utf-8"},
    {".map", "application/json; charset=utf-8"},
};

}  // namespace

std::string_view media_type_for(std::string_view file_name) {
  auto dot = file_name.rfind('.');
  auto slash = file_name.rfind('/');
  // A dot before the last slash belongs to a directory: "v1.2/readme" has its dot at 2 and its
  // slash at 4, so it has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  // "app.js.map" gives ".map", not ".js".
  std::string_view ext = file_name.substr(dot);
  for (const auto& m : kMediaTypes) {
    if (http::iequals(m.extension, ext)) return m.type;
  }
  return "application/octet-stream";
}

}  // namespace tessaly::server
