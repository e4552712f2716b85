/*
 * Stores, checks and removes e-mail codes in the email_codes table, which has one row per address
 * and purpose. issue_code overwrites that row with a new digest, consume_code compares a guess
 * with it and records either a wrong try or the use, and discard_code deletes it. The functions
 * run on the caller's connection, so their writes last only if the caller's transaction commits.
 */
#include "auth/email_codes.hpp"

#include <sodium.h>

#include "auth/accounts.hpp"
#include "auth/crypto.hpp"
#include "store/sql_word.hpp"

namespace tessaly::auth {
namespace {

std::int64_t to_ms(std::chrono::seconds s) { return std::chrono::duration_cast<std::chrono::milliseconds>(s).count(); }

// sodium_memcmp takes the same time wherever the first difference lies, so timing does not show
// how much of a digest matched. It needs equal lengths, which are checked first.
bool same_digest(const std::string& a, const std::string& b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

// Bound to the address and purpose, so a code's digest is worthless for any other request; keyed, so that the
// million possible codes cannot be tried against a copy of the database.
std::string code_digest(const std::string& key, const std::string& email, CodePurpose purpose,
                        const std::string& code) {
  return hmac_sha256_hex(key, email + '\n' + std::string(to_string(purpose)) + '\n' + code);
}

Result<std::string> issue_code(store::Connection& conn, const std::string& key, const std::string& email,
                               CodePurpose purpose, std::int64_t now_ms, const AuthPolicy& policy) {
  auto last = conn.query("SELECT created_at FROM email_codes WHERE email = $1 AND purpose = $2",
                         {email, store::word_value(purpose)});
  if (!last) return last.take_error();
  if (!last->empty()) {
    // The row stays after its code is used, so the resend interval also holds then. With a
    // 60-second interval and a code created 58,500 ms ago, wait_ms is 1,500 and the message says
    // (1500 + 999) / 1000 = 2 seconds.
    const std::int64_t wait_ms = last->front().int_at(0) + to_ms(policy.code_resend_interval) - now_ms;
    if (wait_ms > 0) {
      const std::int64_t seconds = (wait_ms + 999) / 1000;
      return make_error(ErrorCode::too_many_requests,
                        "验证码发送过于频繁，请 " + std::to_string(seconds) + " 秒后再试");
    }
  }
  // The plain code leaves only through the return value; the table gets its digest. The upsert
  // below also resets tries and used, so the new code starts with its full number of tries.
  std::string code = random_code();
  auto r = conn.execute(
      "INSERT INTO email_codes (email, purpose, code_hash, created_at, expires_at, tries, used) "
      "VALUES ($1, $2, $3, $4, $5, 0, 0) "
      "ON CONFLICT (email, purpose) DO UPDATE SET code_hash = excluded.code_hash, "
      "created_at = excluded.created_at, expires_at = excluded.expires_at, tries = 0, used = 0",
      {email, store::word_value(purpose), code_digest(key, email, purpose, code), now_ms,
       now_ms + to_ms(policy.code_lifetime)});
  if (!r) return r.take_error();
  return code;
}

Status discard_code(store::Connection& conn, const std::string& key, const std::string& email, CodePurpose purpose,
                    const std::string& code) {
  // Matching the digest as well spares a newer code that has taken over the row since.
  auto r = conn.execute("DELETE FROM email_codes WHERE email = $1 AND purpose = $2 AND code_hash = $3",
                        {email, store::word_value(purpose), code_digest(key, email, purpose, code)});
  if (!r) return r.take_error();
  return ok_status();
}

Result<bool> consume_code(store::Connection& conn, const std::string& key, const std::string& email,
                          CodePurpose purpose, const std::string& code, std::int64_t now_ms, const AuthPolicy& policy) {
  auto rows = conn.query("SELECT code_hash, expires_at, tries, used FROM email_codes WHERE email = $1 AND purpose = $2",
                         {email, store::word_value(purpose)});
  if (!rows) return rows.take_error();
  if (rows->empty()) return false;
  const auto& row = rows->front();
  const bool used = row.int_at(3) != 0;
  // Told apart from a wrong code so the page can offer a new one; nothing was written, so the rollback is harmless.
  if (!used && row.int_at(2) >= policy.code_max_tries) return used_up_code_error();
  // The expiry is exclusive: a code whose expires_at equals now_ms is already dead.
  const bool live = !used && row.int_at(1) > now_ms;
  if (!live) return false;
  if (!same_digest(row.text_at(0), code_digest(key, email, purpose, code))) {
    auto r = conn.execute("UPDATE email_codes SET tries = tries + 1 WHERE email = $1 AND purpose = $2",
                          {email, store::word_value(purpose)});
    if (!r) return r.take_error();
    return false;
  }
  // Marked instead of deleted, because issue_code still needs created_at for the resend interval.
  auto r = conn.execute("UPDATE email_codes SET used = 1 WHERE email = $1 AND purpose = $2",
                        {email, store::word_value(purpose)});
  if (!r) return r.take_error();
  return true;
}

}  // namespace tessaly::auth
