#include "store/sqlite_database.hpp"

#include <filesystem>

#include "store/migrations.hpp"
#include "store/pooled_database.hpp"
#include "store/sqlite_connection.hpp"

namespace tessaly::store {
namespace {

constexpr std::size_t kMaxConnections = 8;

}  // namespace

Result<std::unique_ptr<Database>> open_sqlite_database(const std::string& path) {
  const bool in_memory = path == ":memory:";
  if (!in_memory) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) return make_error(ErrorCode::internal, "无法创建数据库目录 " + parent.string() + ": " + ec.message());
  }
  // BEGIN IMMEDIATE takes the write lock up front: a transaction never fails half-way on a lock upgrade.
  // Reads begin deferred: under WAL they see a snapshot and never wait for a writer. Writers take turns.
  auto db = std::make_unique<PooledDatabase>(
      "sqlite", "BEGIN IMMEDIATE", "BEGIN", in_memory ? 1 : kMaxConnections,
      [path]() -> Result<std::unique_ptr<ScriptConnection>> {
        auto conn = SqliteConnection::open(path);
        if (!conn) return conn.take_error();
        return std::unique_ptr<ScriptConnection>(std::move(*conn));
      },
      true);
  if (auto st = db->migrate(sqlite_migrations(), ""); !st) return st.take_error();
  return std::unique_ptr<Database>(std::move(db));
}

}  // namespace tessaly::store
