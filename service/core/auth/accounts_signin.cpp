/*
 * Registers accounts, signs users in by password or code, and resets passwords. The code flows
 * each run one transaction that looks up the user, consumes the code and then makes the change, so
 * a later error also undoes the consumption. The password login uses two transactions with the
 * slow check between them: the first reserves an attempt, the second settles it as a failure or
 * opens a session. Refusals travel as nullopt through accepted_or, while errors roll back.
 */
#include "auth/accounts.hpp"
#include "auth/crypto.hpp"
#include "auth/email_codes.hpp"
#include "auth/login_guard.hpp"
#include "auth/sessions.hpp"
#include "common/date.hpp"
#include "store/transaction.hpp"
#include "store/write_scope.hpp"

namespace tessaly::auth {
namespace {

Error invalid_credentials() { return make_error(ErrorCode::invalid_credentials, "邮箱或密码错误"); }

// A refused code or password still commits what it spent (a code's try, a counted failure): the transaction
// answers nullopt for the refusal, which becomes `refusal` only after the commit.
template <class T>
Result<T> accepted_or(Result<std::optional<T>> outcome, Error refusal) {
  // Three outcomes: an error passes through unchanged, an empty optional becomes the refusal, and
  // a value is moved out of both wrappers.
  if (!outcome) return outcome.take_error();
  if (!*outcome) return refusal;
  return std::move(**outcome);
}

Error locked_out(std::int64_t seconds) {
  // Rounds up so that the user is not told to come back too early: 60 seconds give 1 minute, 61
  // give (61 + 59) / 60 = 2.
  const std::int64_t minutes = (seconds + 59) / 60;
  return make_error(ErrorCode::too_many_requests, "登录失败次数过多，请 " + std::to_string(minutes) + " 分钟后再试");
}

}  // namespace

Result<AuthResult> Accounts::register_account(const std::string& email, const std::string& code,
                                              const std::string& password, const std::optional<std::string>& nickname,
                                              TimePoint now) {
  store::WriteScope scope(store::address_scope_key(email));
  // Hashing takes a while; it happens before the transaction so that no write lock is held meanwhile.
  auto hash = hash_password(password);
  if (!hash) return hash.take_error();
  const std::int64_t now_ms = unix_millis(now);
  auto outcome = store::in_transaction(db_, [&](store::Connection& conn) -> Result<std::optional<AuthResult>> {
    auto existing = find_user_by_email(conn, email);
    if (!existing) return existing.take_error();
    // Checked before the code is consumed, so a taken address costs the code neither a try nor its
    // single use.
    if (existing->has_value()) return make_error(ErrorCode::email_taken, "该邮箱已经注册，请直接登录");
    auto matched = consume_code(conn, config_.code_key, email, CodePurpose::registration, code, now_ms, config_.auth);
    if (!matched) return matched.take_error();
    // An empty value rather than an error: the transaction commits and the wrong try that
    // consume_code counted is kept.
    if (!*matched) return std::optional<AuthResult>{};
    auto user = insert_user(conn, email, *hash, nickname, now_ms);
    if (!user) return user.take_error();
    auto token = create_session(conn, user->id, now_ms, config_.auth.session_lifetime);
    if (!token) return token.take_error();
    return std::optional<AuthResult>{AuthResult{std::move(*token), std::move(*user)}};
  });
  return accepted_or(std::move(outcome), invalid_code_error());
}

Result<AuthResult> Accounts::login(const std::string& email, const std::string& password, TimePoint now) {
  store::WriteScope scope(store::address_scope_key(email));
  const std::int64_t now_ms = unix_millis(now);
  // Carries both answers out of the first transaction: the seconds left of a lock-out, if there is
  // one, and the account, if the address has one.
  struct Found {
    std::optional<std::int64_t> locked;
    std::optional<UserWithPassword> account;
  };
  // The attempt is counted before the password is checked, in the same transaction as the lock-out check.
  auto found = store::in_transaction(db_, [&](store::Connection& conn) -> Result<Found> {
    auto left = reserve_login_attempt(conn, email, now_ms, config_.auth);
    if (!left) return left.take_error();
    auto account = find_user_by_email(conn, email);
    if (!account) return account.take_error();
    // A lock-out is returned as a value, not as an error, because reserve_login_attempt may have
    // just written it and that write has to be committed.
    return Found{*left, std::move(*account)};
  });
  if (!found) return found.take_error();
  // Leaves before the password is looked at, so during a lock-out even the right password is
  // refused.
  if (found->locked) return locked_out(*found->locked);
  const auto& account = found->account;

  // Stays false for an unknown address, so the second transaction treats it like a wrong password
  // and dereferences account only when there is one.
  bool matched = false;
  if (account) {
    matched = verify_password(account->password_hash, password);
  } else {
    verify_dummy_password(password);
  }

  auto outcome = store::in_transaction(db_, [&](store::Connection& conn) -> Result<std::optional<AuthResult>> {
    if (!matched) {
      // The attempt's row was already inserted by the reservation; this step only decides whether
      // the count now calls for a lock-out.
      if (auto st = settle_login_failure(conn, email, now_ms, config_.auth); !st) return st.take_error();
      return std::optional<AuthResult>{};
    }
    // Also removes the row reserved for this very attempt, so a successful login leaves no failure
    // behind.
    if (auto cleared = clear_login_failures(conn, email); !cleared) return cleared.take_error();
    auto token = create_session(conn, account->user.id, now_ms, config_.auth.session_lifetime);
    if (!token) return token.take_error();
    return std::optional<AuthResult>{AuthResult{std::move(*token), account->user}};
  });
  return accepted_or(std::move(outcome), invalid_credentials());
}

Result<AuthResult> Accounts::login_with_code(const std::string& email, const std::string& code, TimePoint now) {
  store::WriteScope scope(store::address_scope_key(email));
  const std::int64_t now_ms = unix_millis(now);
  auto outcome = store::in_transaction(db_, [&](store::Connection& conn) -> Result<std::optional<AuthResult>> {
    auto found = find_user_by_email(conn, email);
    if (!found) return found.take_error();
    // An unknown address gets the same answer as a wrong code.
    if (!found->has_value()) return std::optional<AuthResult>{};
    auto matched = consume_code(conn, config_.code_key, email, CodePurpose::login, code, now_ms, config_.auth);
    if (!matched) return matched.take_error();
    if (!*matched) return std::optional<AuthResult>{};
    auto token = create_session(conn, (*found)->user.id, now_ms, config_.auth.session_lifetime);
    if (!token) return token.take_error();
    return std::optional<AuthResult>{AuthResult{std::move(*token), (*found)->user}};
  });
  return accepted_or(std::move(outcome), invalid_code_error());
}

Status Accounts::reset_password(const std::string& email, const std::string& code, const std::string& password,
                                TimePoint now) {
  store::WriteScope scope(store::address_scope_key(email));
  // Hashed before the transaction, as in register_account, even though the code may still be
  // refused.
  auto hash = hash_password(password);
  if (!hash) return hash.take_error();
  const std::int64_t now_ms = unix_millis(now);
  // Unit stands for success without data, so that accepted_or can tell a done reset from a refused
  // code.
  auto outcome = store::in_transaction(db_, [&](store::Connection& conn) -> Result<std::optional<Unit>> {
    auto found = find_user_by_email(conn, email);
    if (!found) return found.take_error();
    if (!found->has_value()) return std::optional<Unit>{};
    auto matched = consume_code(conn, config_.code_key, email, CodePurpose::reset, code, now_ms, config_.auth);
    if (!matched) return matched.take_error();
    if (!*matched) return std::optional<Unit>{};
    const std::int64_t user_id = (*found)->user.id;
    if (auto s = set_password_hash(conn, user_id, *hash); !s) return s.take_error();
    if (auto s = end_all_sessions(conn, user_id); !s) return s.take_error();
    // The owner has just proved the address; an earlier lock-out would only keep them out.
    if (auto s = clear_login_failures(conn, email); !s) return s.take_error();
    // clear_login_failures empties only the failure rows; the lock itself sits in login_lockouts
    // and needs its own delete.
    if (auto r = conn.execute("DELETE FROM login_lockouts WHERE email = $1", {email}); !r) return r.take_error();
    return std::optional<Unit>{Unit{}};
  });
  return accepted_or(std::move(outcome), invalid_code_error());
}

}  // namespace tessaly::auth
