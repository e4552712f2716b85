/*
 * Finds the route for a request by comparing paths part by part, then runs its handler. dispatch
 * keeps a fixed order of path, method, token, id, write scope and handler, and the first step that
 * fails decides the answer. A Signed call with neither a token nor a valid id therefore gets the
 * session error, not a 404. Routes are tried in the order they were added, and the first with the
 * right path and method wins.
 */
#include "api/router.hpp"

#include <charconv>
#include <iostream>
#include <optional>

#include "api/error_response.hpp"
#include "auth/sessions.hpp"
#include "store/write_scope.hpp"

namespace tessaly::api {
namespace {

constexpr std::string_view kIdPart = "{id}";

// Drops one leading slash and keeps empty parts: "/api/tasks" gives two parts, but "/api/tasks/"
// gives a third, empty one and so does not match the same route.
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> parts;
  if (path.starts_with('/')) path.remove_prefix(1);
  while (true) {
    const auto slash = path.find('/');
    parts.emplace_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// A positive decimal integer without sign or leading zero that fits in 64 bits.
std::optional<std::int64_t> parse_id(std::string_view text) {
  // Refusing a leading zero rules out 0 itself and leaves one spelling per id: 7 passes, 07 does
  // not.
  if (text.empty() || text.front() == '0') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit and accepts a minus sign, so "12a"
  // fails on the end position and "-5" on the sign. A number too large for 64 bits sets ec.
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

std::optional<std::string_view> bearer_token(const http::Request& request) {
  const auto value = request.header("Authorization");
  if (!value) return std::nullopt;
  constexpr std::string_view kScheme = "bearer ";
  // The length test also refuses a scheme with nothing after it.
  if (value->size() <= kScheme.size() || !http::iequals(value->substr(0, kScheme.size()), kScheme)) {
    return std::nullopt;
  }
  std::string_view token = value->substr(kScheme.size());
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  if (token.empty()) return std::nullopt;
  return token;
}

// The message is written to the error stream because the client's 500 carries no detail.
http::Response internal_error(std::string_view what) {
  std::cerr << "internal error: " << what << '\n';
  return error_response(make_error(ErrorCode::internal, std::string(what)));
}

}  // namespace

// Wraps a verifier that knows only the user id. The counter stays empty, so cached_answer cannot
// use its quickest hit for these callers.
Router::Router(TokenVerifier verify, Clock clock)
    : verify_([verify = std::move(verify)](std::string_view token) -> Result<Caller> {
        auto user = verify(token);
        if (!user) return user.take_error();
        return Caller{*user, std::nullopt};
      }),
      clock_(std::move(clock)) {}

Router::Router(CallerVerifier verify, Clock clock) : verify_(std::move(verify)), clock_(std::move(clock)) {}

void Router::add(std::string method, std::string pattern, Access access, Handler handler) {
  routes_.push_back(Route{std::move(method), split_path(pattern), access, std::move(handler)});
}

http::Response Router::dispatch(const http::Request& request) const {
  try {
    const auto parts = split_path(request.path);
    const Route* chosen = nullptr;
    bool path_known = false;
    std::string allowed;
    for (const auto& route : routes_) {
      if (route.parts.size() != parts.size()) continue;
      bool match = true;
      for (std::size_t i = 0; i < parts.size() && match; ++i) {
        // The id part matches whatever is not empty; its digits are checked after the token. GET
        // on "/api/tasks/abc" is thus a known path with a wrong method, a 405 rather than a 404.
        match = route.parts[i] == kIdPart ? !parts[i].empty() : route.parts[i] == parts[i];
      }
      if (!match) continue;
      path_known = true;
      if (route.method == request.method) {
        chosen = &route;
        break;
      }
      if (allowed.find(route.method) == std::string::npos) allowed += (allowed.empty() ? "" : ", ") + route.method;
    }
    if (!path_known) return error_response(make_error(ErrorCode::not_found, "请求的接口不存在"));
    if (!chosen) {
      auto response = error_response(make_error(ErrorCode::method_not_allowed, "不支持该请求方法"));
      response.set_header("Allow", allowed);
      return response;
    }

    // The clock is read once, so everything the handler stamps shares one time.
    RequestContext ctx{request, 0, 0, clock_()};
    if (chosen->access == Access::Signed) {
      const auto token = bearer_token(request);
      if (!token) return error_response(auth::session_expired_error());
      auto user = verify_(*token);
      if (!user) {
        // A failure of the check itself is logged, unlike a refused token.
        if (status_for(user.error()) == 500) return internal_error(user.error().message);
        return error_response(user.error());
      }
      ctx.user_id = user->user_id;
      ctx.account_version = user->account_version;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (chosen->parts[i] != kIdPart) continue;
      const auto id = parse_id(parts[i]);
      if (!id) return error_response(make_error(ErrorCode::not_found, "记录不存在"));
      ctx.id = *id;
    }

    // The account's writes take turns with its other writes wherever instances share the database.
    std::optional<store::WriteScope> scope;
    // Public routes leave user_id at 0 and take no scope. The scope must exist before the handler
    // starts and lasts until dispatch returns, so it encloses the handler's transactions.
    if (ctx.user_id != 0) scope.emplace(store::account_scope_key(ctx.user_id));
    auto result = chosen->handler(ctx);
    if (!result) {
      if (status_for(result.error()) == 500) return internal_error(result.error().message);
      return error_response(result.error());
    }
    return std::move(result).value();
  } catch (const std::exception& e) {
    return internal_error(e.what());
  } catch (...) {
    return internal_error("unknown exception");
  }
}

}  // namespace tessaly::api
