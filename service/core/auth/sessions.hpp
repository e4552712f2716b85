#pragma once
// Bearer sessions. The token itself is handed out once; only its SHA-256 is kept.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/database.hpp"

namespace tessaly::auth {

// Creates a session for user_id and gives its token.
Result<std::string> create_session(store::Connection& conn, std::int64_t user_id, std::int64_t now_ms,
                                   std::chrono::seconds lifetime);
// "unauthorized": the answer to a missing, unknown or expired token.
Error session_expired_error();
struct SignedIn {
  std::int64_t user_id = 0;
  std::int64_t account_version = 0;  // the account's change counter, read in the same statement as the session
};
// The account of a live token, or session_expired_error(). One statement reads the session row on every call, so a
// session ended through any instance is refused on the next request.
Result<SignedIn> verify_session(store::Database& db, std::string_view token, std::int64_t now_ms);
Status end_all_sessions(store::Connection& conn, std::int64_t user_id);

}  // namespace tessaly::auth
