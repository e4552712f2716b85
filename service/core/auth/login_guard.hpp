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
// Records a failed password sign-in; locks the address once the limit is reached within the window.
Status record_login_failure(store::Connection& conn, const std::string& email, std::int64_t now_ms,
                            const AuthPolicy& policy);
Status clear_login_failures(store::Connection& conn, const std::string& email);

}  // namespace tessaly::auth
