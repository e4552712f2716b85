#pragma once
// Maps "METHOD /api/path/{id}/..." to handlers. Signed routes get the caller's user id from the bearer token
// before the handler runs; a missing, unknown or expired token answers 401 without calling it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "http/message.hpp"

namespace tessaly::api {

struct RequestContext {
  const http::Request& request;
  std::int64_t id = 0;       // the decimal {id} of the path when the route pattern has one (always > 0)
  std::int64_t user_id = 0;  // the signed-in account on Signed routes
  std::chrono::system_clock::time_point now;
  // The account's change counter as the session check read it, when the verifier reads it: a remembered
  // answer of exactly this counter may be given without another trip to the database.
  std::optional<std::int64_t> account_version;
};

using Handler = std::function<Result<http::Response>(RequestContext&)>;

enum class Access { Public, Signed };

// Gives the user id for a bearer token, or an "unauthorized" error.
using TokenVerifier = std::function<Result<std::int64_t>(std::string_view token)>;
struct Caller {
  std::int64_t user_id = 0;
  std::optional<std::int64_t> account_version;
};
// The same, with the account's change counter when the check reads it.
using CallerVerifier = std::function<Result<Caller>(std::string_view token)>;
using Clock = std::function<std::chrono::system_clock::time_point()>;

class Router {
 public:
  // clock fills RequestContext::now (tests may move time).
  explicit Router(
      TokenVerifier verify, Clock clock = [] { return std::chrono::system_clock::now(); });
  explicit Router(
      CallerVerifier verify, Clock clock = [] { return std::chrono::system_clock::now(); });
  // pattern: e.g. "/api/meetings/{id}/tasks"; at most one {id}, which must be a positive decimal integer
  // (anything else answers 404 not_found).
  void add(std::string method, std::string pattern, Access access, Handler handler);
  // Never throws: unknown path 404, known path with another method 405, handler errors through
  // error_response(); an exception escaping a handler becomes 500 with no detail.
  http::Response dispatch(const http::Request& request) const;

 private:
  struct Route {
    std::string method;
    std::vector<std::string> parts;  // "{id}" marks the id part
    Access access;
    Handler handler;
  };
  CallerVerifier verify_;
  Clock clock_;
  std::vector<Route> routes_;
};

}  // namespace tessaly::api
