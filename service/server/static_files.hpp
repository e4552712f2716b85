#pragma once
// The UI's files under one folder, served at "/" with the history-mode fallback to /index.html.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "http/message.hpp"

namespace tessaly::server {

// Percent-decodes a URL path; none when an escape is malformed or decodes to NUL.
std::optional<std::string> percent_decode_path(std::string_view path);

class StaticFiles {
 public:
  // root must be a folder; symbolic links inside it may not lead out of it.
  static Result<StaticFiles> open(const std::filesystem::path& root);

  // GET and HEAD only; never reads outside the folder.
  http::Response serve(const http::Request& request) const;

 private:
  explicit StaticFiles(std::filesystem::path root) : root_(std::move(root)) {}
  struct Resolved {
    enum Kind { File, Missing, Refused } kind;
    std::filesystem::path path;
  };
  Resolved resolve(std::string_view decoded_path) const;
  http::Response file_response(const std::filesystem::path& file, std::string_view url_path,
                               const http::Request& request) const;

  std::filesystem::path root_;  // canonical
};

}  // namespace tessaly::server
