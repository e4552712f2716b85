#pragma once
// Transport-independent request and response records. The standalone server (Beast) and the desktop
// host (in-process bridge) both translate their own messages into these, so that one handler serves both.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method;  // upper case: GET, POST, PATCH, DELETE, ...
  std::string path;    // percent-decoding NOT applied; starts with "/", e.g. "/api/tasks/12"
  std::string query;   // raw query string without "?", may be empty
  Headers headers;     // names as received; lookups are case-insensitive
  std::string body;
  std::string remote;  // peer address for rate limits and logs; empty when in-process

  std::optional<std::string_view> header(std::string_view name) const;
};

struct Response {
  int status = 200;
  Headers headers;  // Content-Type included when there is a body
  std::string body;
  // When set, the body instead of `body`: a remembered answer that is shared with the cache rather than copied.
  std::shared_ptr<const std::string> shared_body;

  std::string_view body_view() const { return shared_body ? std::string_view(*shared_body) : std::string_view(body); }

  void set_header(std::string name, std::string value);
  std::optional<std::string_view> header(std::string_view name) const;
};

bool iequals(std::string_view a, std::string_view b);

}  // namespace tessaly::http
