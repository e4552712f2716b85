/*
 * Reads and changes the profile of a signed-in user by id. Both methods pass their transaction's
 * result through existing, which turns a missing account into the session-expired error.
 */
#include "auth/accounts.hpp"
#include "auth/sessions.hpp"
#include "store/transaction.hpp"

namespace tessaly::auth {
namespace {

// A session whose account is gone reads as signed out.
Result<User> existing(Result<std::optional<User>> user) {
  if (!user) return user.take_error();
  if (!*user) return session_expired_error();
  return std::move(**user);
}

}  // namespace

Result<User> Accounts::me(std::int64_t user_id) {
  return existing(store::in_transaction(db_, [&](store::Connection& conn) { return find_user(conn, user_id); }));
}

Result<User> Accounts::update_nickname(std::int64_t user_id, const std::optional<std::string>& nickname) {
  return existing(store::in_transaction(db_, [&](store::Connection& conn) -> Result<std::optional<User>> {
    if (auto s = set_nickname(conn, user_id, nickname); !s) return s.take_error();
    // Read back in the same transaction, so the caller gets the row as stored after the change.
    return find_user(conn, user_id);
  }));
}

}  // namespace tessaly::auth
