#pragma once
// The SQLite dialect of Database: a small pool of connections to one file, BEGIN IMMEDIATE transactions
// (deferred BEGIN for reads).
#include <memory>
#include <string>

#include "store/database.hpp"

namespace tessaly::store {

// path: a file path, or ":memory:" (one connection then, since each would be its own database).
// Applies the embedded migrations that are not yet recorded.
Result<std::unique_ptr<Database>> open_sqlite_database(const std::string& path);

}  // namespace tessaly::store
