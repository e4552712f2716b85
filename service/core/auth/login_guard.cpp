/*
 * Slows password guessing per address. login_failures holds a row for each counted attempt,
 * login_lockouts the time until which an address is locked. A login first calls
 * reserve_login_attempt, which refuses or records the attempt, and after the password check either
 * settle_login_failure or clear_login_failures. They use the caller's connection, so the caller
 * must commit for the counts and locks to last.
 */
#include "auth/login_guard.hpp"

namespace tessaly::auth {
namespace {

std::int64_t to_ms(std::chrono::seconds s) { return std::chrono::duration_cast<std::chrono::milliseconds>(s).count(); }

}  // namespace

Result<std::optional<std::int64_t>> lockout_left(store::Connection& conn, const std::string& email,
                                                 std::int64_t now_ms) {
  auto rows =
      conn.query("SELECT locked_until FROM login_lockouts WHERE email = $1 AND locked_until > $2", {email, now_ms});
  if (!rows) return rows.take_error();
  if (rows->empty()) return std::optional<std::int64_t>();
  // Rounds up to whole seconds, so a lock with 1 ms left still reports 1 and not 0.
  return std::optional<std::int64_t>((rows->front().int_at(0) - now_ms + 999) / 1000);
}

namespace {

Status lock_address(store::Connection& conn, const std::string& email, std::int64_t now_ms, const AuthPolicy& policy) {
  auto r = conn.execute(
      "INSERT INTO login_lockouts (email, locked_until) VALUES ($1, $2) "
      "ON CONFLICT (email) DO UPDATE SET locked_until = excluded.locked_until",
      {email, now_ms + to_ms(policy.login_lockout)});
  if (!r) return r.take_error();
  // The failures have served their purpose once the lock is set; if they stayed, the first attempt
  // after a short lock could trigger the next one.
  return clear_login_failures(conn, email);
}

Result<std::int64_t> attempts_in_window(store::Connection& conn, const std::string& email, std::int64_t now_ms,
                                        const AuthPolicy& policy) {
  // Rows at or before the window's start are deleted, so the count below needs no time condition.
  // With a 900-second window and now_ms 1,000,000, a row at 100,000 goes and one at 100,001 stays.
  const std::int64_t window_start = now_ms - to_ms(policy.login_failure_window);
  if (auto r = conn.execute("DELETE FROM login_failures WHERE email = $1 AND failed_at <= $2", {email, window_start});
      !r) {
    return r.take_error();
  }
  auto count = conn.query("SELECT COUNT(*) FROM login_failures WHERE email = $1", {email});
  if (!count) return count.take_error();
  return count->front().int_at(0);
}

}  // namespace

Result<std::optional<std::int64_t>> reserve_login_attempt(store::Connection& conn, const std::string& email,
                                                          std::int64_t now_ms, const AuthPolicy& policy) {
  auto left = lockout_left(conn, email, now_ms);
  // Passes on both an error and a running lock. Attempts during a lock add no row and do not
  // extend it.
  if (!left || *left) return left;
  auto count = attempts_in_window(conn, email, now_ms, policy);
  if (!count) return count.take_error();
  if (*count >= policy.login_failure_limit) {
    // More attempts than the limit while earlier ones are still being checked: someone is guessing.
    if (auto st = lock_address(conn, email, now_ms, policy); !st) return st.take_error();
    return std::optional<std::int64_t>(policy.login_lockout.count());
  }
  // Counted as a failure in advance, so parallel logins see each other's attempts before any
  // password check has finished.
  if (auto r = conn.execute("INSERT INTO login_failures (email, failed_at) VALUES ($1, $2)", {email, now_ms}); !r) {
    return r.take_error();
  }
  return std::optional<std::int64_t>();
}

Status settle_login_failure(store::Connection& conn, const std::string& email, std::int64_t now_ms,
                            const AuthPolicy& policy) {
  // The count includes the row reserved for this attempt: with a limit of 5, four earlier failures
  // and this one make 5 and lock the address at once.
  auto count = attempts_in_window(conn, email, now_ms, policy);
  if (!count) return count.take_error();
  if (*count < policy.login_failure_limit) return ok_status();
  return lock_address(conn, email, now_ms, policy);
}

Status clear_login_failures(store::Connection& conn, const std::string& email) {
  if (auto r = conn.execute("DELETE FROM login_failures WHERE email = $1", {email}); !r) return r.take_error();
  return ok_status();
}

}  // namespace tessaly::auth
