/*
 * Answers with the caller's own figures, gathered by account_stats inside one read transaction and
 * turned into JSON only after it ends. The handler refers to deps, which must outlive the router.
 */
#include "api/deps.hpp"
#include "api/domain_json.hpp"
#include "api/responses.hpp"
#include "domain/stats.hpp"
#include "store/transaction.hpp"

namespace tessaly::api {

void register_stats_routes(Router& router, Deps& deps) {
  router.add("GET", "/api/stats", Access::Signed, [&deps](RequestContext& ctx) -> Result<http::Response> {
    auto stats = store::in_read_transaction(
        deps.db, [&](store::Connection& conn) { return domain::account_stats(conn, ctx.user_id); });
    if (!stats) return stats.take_error();
    return json_ok(stats_json(*stats));
  });
}

}  // namespace tessaly::api
