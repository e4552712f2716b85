#pragma once
// Password sign-in throttling per address, kept in the database so that every instance sees it.
#include <cstdint>
#include <optional>
#include <string>

#include "config.hpp"
#include "store/database.hpp"

namespace tessaly::auth {

// Seconds left of a lock-out of the address, or nullopt when it may try.
Result<std::optional<std::int64_t>> lockout_left(store::Connection& conn, const std::string& email,
                                                 std::int64_t now_ms);
// Counts a password sign-in before its password is checked, so that attempts arriving together cannot run past
// the limit: the attempt stands as a failure until it succeeds. Gives the seconds left of a lock-out instead
// when the address is locked, or when the window's attempts are spent (which locks it).
Result<std::optional<std::int64_t>> reserve_login_attempt(store::Connection& conn, const std::string& email,
                                                          std::int64_t now_ms, const AuthPolicy& policy);
// The reserved attempt failed; locks the address once the window holds the limit.
Status settle_login_failure(store::Connection& conn, const std::string& email, std::int64_t now_ms,
                            const AuthPolicy& policy);
Status clear_login_failures(store::Connection& conn, const std::string& email);

}  // namespace tessaly::auth
