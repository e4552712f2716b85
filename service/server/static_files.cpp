/*
 * Answers GET and HEAD requests from a folder on disk. serve decodes the path, resolve turns it
 * into a canonical file path under root_ or a reason for having none, and file_response builds the
 * headers and body. A missing path outside /assets/ gets the folder's index.html instead, while a
 * refused one gets a 404. root_ is made canonical when the object is opened, and the containment
 * checks rely on that.
 */
#include "static_files.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "api/error_response.hpp"
#include "common/percent_decode.hpp"
#include "media_types.hpp"

namespace tessaly::server {
namespace fs = std::filesystem;
namespace {

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// True when `path` is `root` or lies below it (both canonical).
bool is_within(const fs::path& path, const fs::path& root) {
  // Compares whole components, not characters, so /srv/ui-old is not taken to lie within /srv/ui.
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

std::string cache_control_for(std::string_view url_path) {
  if (starts_with(url_path, "/assets/")) return "public, max-age=31536000, immutable";
  return "no-cache";  // index.html, sw.js, the manifest and the rest are revalidated by ETag
}

http::Response not_found() { return api::error_response(make_error(ErrorCode::not_found, "文件不存在")); }

}  // namespace

std::optional<std::string> percent_decode_path(std::string_view path) {
  auto out = percent_decode(path, false);
  // A NUL would end the name early in system calls that take C strings, so the file opened could
  // differ from the path checked.
  if (!out || out->find('\0') != std::string::npos) return std::nullopt;
  return out;
}

Result<StaticFiles> StaticFiles::open(const fs::path& root) {
  std::error_code ec;
  fs::path canonical = fs::canonical(root, ec);
  if (ec || !fs::is_directory(canonical, ec)) return make_error(ErrorCode::not_found, "not a folder: " + root.string());
  return StaticFiles(std::move(canonical));
}

// The regular file for a decoded URL path: found, missing (the fallback may answer), or refused because
// it would leave the folder (never answered with anything but 404).
StaticFiles::Resolved StaticFiles::resolve(std::string_view decoded_path) const {
  fs::path candidate = root_;
  std::size_t start = 0;
  // With <= the last part is handled even when it is empty: "/a/b" yields "", "a" and "b", and an
  // empty path yields one empty part, leaving the candidate at root_.
  while (start <= decoded_path.size()) {
    std::size_t end = decoded_path.find('/', start);
    if (end == std::string_view::npos) end = decoded_path.size();
    std::string_view part = decoded_path.substr(start, end - start);
    if (part == "..") return {Resolved::Refused, {}};
    // No part contains a slash, so each one extends the candidate. Appending "/a/b" whole would
    // replace root_, because it is an absolute path.
    if (!part.empty() && part != ".") candidate /= fs::path(std::string(part));
    start = end + 1;
  }
  std::error_code ec;
  // Resolves symbolic links before the containment check, and fails for a path that does not
  // exist.
  fs::path real = fs::canonical(candidate, ec);
  if (ec) return {Resolved::Missing, {}};
  if (!is_within(real, root_)) return {Resolved::Refused, {}};
  if (fs::is_directory(real, ec)) {
    // index.html may itself be a link, so it is resolved and checked again.
    real = fs::canonical(real / "index.html", ec);
    if (ec) return {Resolved::Missing, {}};
    if (!is_within(real, root_)) return {Resolved::Refused, {}};
  }
  if (!fs::is_regular_file(real, ec)) return {Resolved::Missing, {}};
  return {Resolved::File, std::move(real)};
}

http::Response StaticFiles::file_response(const fs::path& file, std::string_view url_path,
                                          const http::Request& request) const {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  auto mtime = fs::last_write_time(file, ec);
  if (ec) return not_found();
  char etag[64];
  // Size and modification time in hex: a 4096-byte file gives a tag starting W/"1000-. Two 64-bit
  // values need at most 38 bytes with the terminator.
  std::snprintf(etag, sizeof etag, "W/\"%llx-%llx\"", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(mtime.time_since_epoch().count()));

  http::Response r;
  r.set_header("Cache-Control", cache_control_for(url_path));
  r.set_header("ETag", etag);
  r.set_header("X-Content-Type-Options", "nosniff");
  // A substring search, so the tag is also found within a comma-separated list.
  if (auto inm = request.header("If-None-Match"); inm && inm->find(etag) != std::string_view::npos) {
    r.status = 304;
    return r;
  }
  std::ifstream in(file, std::ios::binary);
  std::string content(size, '\0');
  // Fails if the file could not be opened or has shrunk since its size was taken; an empty file
  // passes.
  if (!in.read(content.data(), static_cast<std::streamsize>(size))) return not_found();
  r.status = 200;
  r.body = std::move(content);
  r.set_header("Content-Type", std::string(media_type_for(file.filename().string())));
  return r;
}

http::Response StaticFiles::serve(const http::Request& request) const {
  if (request.method != "GET" && request.method != "HEAD") {
    auto r = api::error_response(make_error(ErrorCode::method_not_allowed, "不支持的请求方法"));
    r.set_header("Allow", "GET, HEAD");
    return r;
  }
  // Decoding comes before resolve, so "/%2e%2e/x" is seen there as "/../x" and refused.
  auto decoded = percent_decode_path(request.path);
  if (!decoded) return api::error_response(make_error(ErrorCode::bad_request, "请求路径无效"));

  auto found = resolve(*decoded);
  if (found.kind == Resolved::Refused) return not_found();
  if (found.kind == Resolved::File) {
    // A folder such as "/" resolves to its index.html, which must get the no-cache policy whatever
    // URL led to it.
    bool is_index = found.path.filename() == "index.html";
    return file_response(found.path, is_index ? "/index.html" : std::string_view(*decoded), request);
  }
  // Missing build outputs must not turn into HTML that a script tag would then choke on.
  if (starts_with(*decoded, "/assets/")) return not_found();
  // A path with no file, such as "/settings/users", is answered with the index page and status
  // 200.
  auto index = resolve("/index.html");
  if (index.kind == Resolved::File) return file_response(index.path, "/index.html", request);
  return not_found();
}

}  // namespace tessaly::server
