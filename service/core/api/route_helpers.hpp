#pragma once
// What the route files share: binding handlers to what they work on, the look-up that keeps a meeting's calls
// to its owner, and the list answers remembered by the account's change counter.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/answer_cache.hpp"
#include "api/domain_json.hpp"
#include "api/responses.hpp"
#include "api/router.hpp"
#include "store/database.hpp"

namespace tessaly::api {

template <class T>
using HandlerOf = Result<http::Response> (*)(T&, RequestContext&);

// bind(fn) makes fn(target, ctx) a route handler; target must outlive the router.
template <class T>
auto binder(T& target) {
  return
      [&target](HandlerOf<T> fn) -> Handler { return [&target, fn](RequestContext& ctx) { return fn(target, ctx); }; };
}

// The same for a target that the handlers share and keep alive.
template <class T>
auto binder(std::shared_ptr<T> target) {
  return
      [target](HandlerOf<T> fn) -> Handler { return [target, fn](RequestContext& ctx) { return fn(*target, ctx); }; };
}

// ok when the meeting of the path belongs to the caller; not_found otherwise (never revealing which).
Status owned_meeting(store::Connection& conn, const RequestContext& ctx);

// {"items": [...]} of a read that may have failed.
template <class T, class F>
Result<http::Response> items_answer(Result<std::vector<T>> items, F&& to_json) {
  if (!items) return items.take_error();
  return json_ok(item_list(*items, std::forward<F>(to_json)));
}

// An answer read by one statement together with the account's change counter, in that statement's snapshot.
struct StampedAnswer {
  std::int64_t version = 0;
  std::string body;
};
// Runs exactly one statement; nullopt when that statement could not carry the counter (no row came back).
using OneStatementRead = std::function<Result<std::optional<StampedAnswer>>(store::Connection&)>;

// The answer remembered under key at the account's current change counter, or else the one read(conn) writes,
// remembered for the next request. Both happen in one read transaction, so a remembered answer is never stale.
// known_version, the counter read with the session in the same statement, answers a hit without a transaction.
// read_one, when given, is tried first: its statement is its own snapshot, so it needs no transaction.
Result<http::Response> cached_answer(store::Database& db, AnswerCache& cache, std::int64_t user_id,
                                     std::optional<std::int64_t> known_version, const std::string& key,
                                     const std::function<Result<std::string>(store::Connection&)>& read,
                                     const OneStatementRead& read_one = {});

}  // namespace tessaly::api
