#pragma once
// The server key of the e-mail codes' keyed hash. Kept outside the database, so that a copy of the database
// alone does not give away live codes.
#include <string>

#include "common/result.hpp"
#include "config.hpp"

namespace tessaly::auth {

// config.code_key when given; else, for a SQLite file, the key file beside it (created with mode 0600 on first
// start); else, for an in-memory database, a fresh random key. PostgreSQL without a given key is refused:
// every instance sharing the database must hash with the same key.
Result<std::string> resolve_code_key(const Config& config);

}  // namespace tessaly::auth
