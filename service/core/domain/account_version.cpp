/*
 * Reads an account's two counters from account_versions, either with a query of their own or as
 * SQL text to embed in a larger statement; both forms turn a missing row into 0.
 */
#include "domain/account_version.hpp"

namespace tessaly::domain {

Result<std::int64_t> account_version(store::Connection& conn, std::int64_t user_id) {
  auto rows = conn.query("SELECT version FROM account_versions WHERE user_id = $1", {user_id});
  if (!rows) return rows.take_error();
  if (rows->empty()) return std::int64_t{0};
  return rows->front().int_at(0);
}

Result<std::int64_t> listed_task_count(store::Connection& conn, std::int64_t user_id) {
  auto rows = conn.query("SELECT task_count FROM account_versions WHERE user_id = $1", {user_id});
  if (!rows) return rows.take_error();
  if (rows->empty()) return std::int64_t{0};
  return rows->front().int_at(0);
}

// param is the number of the placeholder, not the account id: 2 yields a subquery on $2, where the
// enclosing statement must bind the id.
std::string account_version_sql(int param) {
  return "COALESCE((SELECT v.version FROM account_versions v WHERE v.user_id = $" + std::to_string(param) + "), 0)";
}

std::string listed_task_count_sql(int param) {
  return "COALESCE((SELECT v.task_count FROM account_versions v WHERE v.user_id = $" + std::to_string(param) + "), 0)";
}

}  // namespace tessaly::domain
