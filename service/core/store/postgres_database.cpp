#include "store/postgres_database.hpp"

#include "store/migrations.hpp"
#include "store/pooled_database.hpp"
#include "store/postgres_connection.hpp"

namespace tessaly::store {
namespace {

constexpr std::size_t kMaxConnections = 8;
// Any fixed number; every instance of the service takes the same lock while it migrates.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7239146402)";

}  // namespace

Result<std::unique_ptr<Database>> open_postgres_database(const std::string& url) {
  // SERIALIZABLE gives what SQLite's single writer gives: a transaction acts as if it ran alone. A write that
  // holds its account's (or address's) turn already runs alone among the writers of its rows, which no other
  // scope touches: READ COMMITTED is all it needs, and it never fails on another account's rows. Reads need
  // one consistent snapshot, which REPEATABLE READ gives without ever failing a read-only one.
  auto db = std::make_unique<PooledDatabase>(
      "postgresql", "BEGIN ISOLATION LEVEL SERIALIZABLE", "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY",
      kMaxConnections,
      [url]() -> Result<std::unique_ptr<ScriptConnection>> {
        auto conn = PostgresConnection::open(url);
        if (!conn) return conn.take_error();
        return std::unique_ptr<ScriptConnection>(std::move(*conn));
      },
      false, "BEGIN ISOLATION LEVEL READ COMMITTED");
  if (auto st = db->migrate(postgresql_migrations(), kMigrationLock); !st) return st.take_error();
  return std::unique_ptr<Database>(std::move(db));
}

}  // namespace tessaly::store
