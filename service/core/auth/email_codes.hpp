#pragma once
// Six-digit e-mail codes: one live code per address and purpose, kept under a keyed hash (HMAC-SHA-256 with the
// server's code key, see code_key), limited in lifetime and tries.
#include <cstdint>
#include <string>

#include "auth/code_purpose.hpp"
#include "config.hpp"
#include "store/database.hpp"

namespace tessaly::auth {

// Replaces the address's code for purpose with a new one and gives it; "too_many_requests" when the last
// one was issued less than the resend interval ago.
Result<std::string> issue_code(store::Connection& conn, const std::string& key, const std::string& email,
                               CodePurpose purpose, std::int64_t now_ms, const AuthPolicy& policy);
// Removes the code again (its mail could not be sent), unless a newer one replaced it meanwhile.
Status discard_code(store::Connection& conn, const std::string& key, const std::string& email, CodePurpose purpose,
                    const std::string& code);
// True when code is the live code of the address and purpose; it is then used up. A wrong guess counts
// against the code's tries, so the caller must commit even when this gives false. A code whose tries are spent
// gives the "code_used_up" error instead.
Result<bool> consume_code(store::Connection& conn, const std::string& key, const std::string& email,
                          CodePurpose purpose, const std::string& code, std::int64_t now_ms, const AuthPolicy& policy);
// The stored form of a code: keyed, and bound to the address and purpose.
std::string code_digest(const std::string& key, const std::string& email, CodePurpose purpose, const std::string& code);

}  // namespace tessaly::auth
