/*
 * Ties a meeting to its owner and answers from a cache stamped with the account's change counter.
 * cached_answer goes from cheap to costly: a hit at the known counter, then one statement bringing
 * body and counter together, then a read transaction. Either read stores its text under the
 * counter it saw itself.
 */
#include "api/route_helpers.hpp"

#include "domain/account_version.hpp"
#include "domain/meeting_store.hpp"
#include "store/transaction.hpp"

namespace tessaly::api {

Status owned_meeting(store::Connection& conn, const RequestContext& ctx) {
  auto meeting = domain::find_meeting(conn, ctx.user_id, ctx.id);
  if (!meeting) return meeting.take_error();
  return ok_status();
}

Result<http::Response> cached_answer(store::Database& db, AnswerCache& cache, std::int64_t user_id,
                                     std::optional<std::int64_t> known_version, const std::string& key,
                                     const std::function<Result<std::string>(store::Connection&)>& read,
                                     const OneStatementRead& read_one) {
  if (known_version) {
    if (auto hit = cache.find(key, *known_version)) return json_response(200, std::move(hit));
  }
  if (read_one) {
    std::optional<StampedAnswer> stamped;
    auto st = db.read_one([&](store::Connection& conn) -> Status {
      auto r = read_one(conn);
      if (!r) return r.take_error();
      stamped = std::move(*r);
      return ok_status();
    });
    if (!st) return st.take_error();
    // No stamp is not an error: the transaction below answers instead.
    if (stamped) {
      auto shared = std::make_shared<const std::string>(std::move(stamped->body));
      // The cache gets its reference before shared is moved away, so cache and answer use one
      // string.
      cache.store(key, stamped->version, shared);
      return json_response(200, std::move(shared));
    }
  }
  auto body =
      store::in_read_transaction(db, [&](store::Connection& conn) -> Result<std::shared_ptr<const std::string>> {
        auto version = domain::account_version(conn, user_id);
        if (!version) return version.take_error();
        // The counter read here may be newer than known_version, or the first one known, so the
        // cache gets another look.
        if (auto hit = cache.find(key, *version)) return hit;
        auto text = read(conn);
        if (!text) return text.take_error();
        auto shared = std::make_shared<const std::string>(std::move(*text));
        cache.store(key, *version, shared);
        return shared;
      });
  if (!body) return body.take_error();
  return json_response(200, std::move(*body));
}

}  // namespace tessaly::api
