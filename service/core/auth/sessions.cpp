#include "auth/sessions.hpp"

#include "auth/crypto.hpp"
#include "store/transaction.hpp"

namespace tessaly::auth {
namespace {

constexpr std::size_t kMaxTokenLength = 256;

std::int64_t to_ms(std::chrono::seconds s) { return std::chrono::duration_cast<std::chrono::milliseconds>(s).count(); }

}  // namespace

Result<std::string> create_session(store::Connection& conn, std::int64_t user_id, std::int64_t now_ms,
                                   std::chrono::seconds lifetime) {
  // Expired sessions of this account are swept here rather than by a background job.
  if (auto r = conn.execute("DELETE FROM sessions WHERE user_id = $1 AND expires_at <= $2", {user_id, now_ms}); !r) {
    return r.take_error();
  }
  std::string token = random_session_token();
  auto r = conn.execute("INSERT INTO sessions (token_hash, user_id, created_at, expires_at) VALUES ($1, $2, $3, $4)",
                        {sha256_hex(token), user_id, now_ms, now_ms + to_ms(lifetime)});
  if (!r) return r.take_error();
  return token;
}

Error session_expired_error() { return make_error(ErrorCode::unauthorized, "登录已失效，请重新登录"); }

Result<SignedIn> verify_session(store::Database& db, std::string_view token, std::int64_t now_ms) {
  if (token.empty() || token.size() > kMaxTokenLength) return session_expired_error();
  const std::string hash = sha256_hex(token);
  SignedIn who;
  auto st = db.read_one([&](store::Connection& conn) -> Status {
    auto rows = conn.query(
        "SELECT s.user_id, COALESCE(v.version, 0) FROM sessions s LEFT JOIN account_versions v ON v.user_id = "
        "s.user_id "
        "WHERE s.token_hash = $1 AND s.expires_at > $2",
        {hash, now_ms});
    if (!rows) return rows.take_error();
    if (!rows->empty()) who = SignedIn{rows->front().int_at(0), rows->front().int_at(1)};
    return ok_status();
  });
  if (!st) return st.take_error();
  if (who.user_id == 0) return session_expired_error();
  return who;
}

Status end_all_sessions(store::Connection& conn, std::int64_t user_id) {
  auto r = conn.execute("DELETE FROM sessions WHERE user_id = $1", {user_id});
  if (!r) return r.take_error();
  return ok_status();
}

}  // namespace tessaly::auth
