// Leases of the connection pool: every way out of a transaction gives its connection back.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "store/pooled_database.hpp"
#include "store/sqlite_connection.hpp"
#include "temp_dir.hpp"

namespace tessaly::store {
namespace {

TEST(PoolLease, EveryWayOutReturnsTheConnectionAndAFailedOpenFreesItsPlace) {
  testing::TempDir dir;
  const std::string path = dir.file("pool.sqlite3");
  int opens = 0;
  bool refuse_next_open = true;
  // One connection at most: a connection or place that never came back would make the next call wait forever.
  PooledDatabase db("sqlite", "BEGIN IMMEDIATE", "BEGIN", 1, [&]() -> Result<std::unique_ptr<ScriptConnection>> {
    if (std::exchange(refuse_next_open, false)) return make_error(ErrorCode::unavailable, "refused");
    ++opens;
    auto conn = SqliteConnection::open(path);
    if (!conn) return conn.take_error();
    return std::unique_ptr<ScriptConnection>(std::move(*conn));
  });
  auto ok = [](Connection& c) -> Status {
    auto r = c.query("SELECT 1");
    if (!r) return r.take_error();
    return ok_status();
  };

  EXPECT_EQ(db.transact(ok).error().code, ErrorCode::unavailable);
  EXPECT_TRUE(db.transact(ok));
  EXPECT_FALSE(db.transact([](Connection&) -> Status { return make_error(ErrorCode::validation_error, "no"); }));
  EXPECT_FALSE(db.read([](Connection&) -> Status { throw std::runtime_error("thrown"); }));
  EXPECT_FALSE(db.transact([](Connection& c) -> Status { return c.execute("NOT SQL").take_error(); }));
  {
    auto lease = db.lease();
    ASSERT_TRUE(lease);
    EXPECT_TRUE((**lease).query("SELECT 2"));
  }
  EXPECT_TRUE(db.read(ok));
  EXPECT_EQ(opens, 1);
}

}  // namespace
}  // namespace tessaly::store
