// The SQLite dialect: parameter rewriting, migrations, transactions, concurrency, against real files.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "store/database.hpp"
#include "store/migrations.hpp"
#include "store/sql_rewrite.hpp"
#include "temp_dir.hpp"

namespace tessaly::store {
namespace {

using tessaly::testing::TempDir;

// The number after the dollar sign is kept, not counted anew, so $2, $1, $12 becomes ?2, ?1, ?12.
// A doubled quote doesn't end a literal, a line comment ends at the newline, and an unterminated
// literal runs to the end of the text. A dollar sign without a digit after it stays.
TEST(SqlRewrite, DollarParamsBecomeNumberedQuestionMarksOutsideQuotesAndComments) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"SELECT $1", "SELECT ?1"},
      {"SELECT $2, $1, $12", "SELECT ?2, ?1, ?12"},
      {"SELECT '$1', $2", "SELECT '$1', ?2"},
      {"SELECT 'it''s $1', $3", "SELECT 'it''s $1', ?3"},
      {"SELECT \"col$1\" FROM t WHERE a = $1", "SELECT \"col$1\" FROM t WHERE a = ?1"},
      {"SELECT 1 -- $1 stays\n, $1", "SELECT 1 -- $1 stays\n, ?1"},
      {"SELECT /* $2 */ $2", "SELECT /* $2 */ ?2"},
      {"SELECT $a, $", "SELECT $a, $"},
      {"SELECT 'unterminated $1", "SELECT 'unterminated $1"},
  };
  for (const auto& c : cases) EXPECT_EQ(rewrite_dollar_params(c.in), c.out) << c.in;
}

// Gives each test its own database file with one empty items table. The UNIQUE name is what lets a
// test provoke a failing statement.
class SqliteStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // TempDir creates only its top folder and file() just joins paths, so opening has to create
    // the db folder itself.
    auto opened = open_database("sqlite:" + dir_.file("db/test.sqlite3"));
    ASSERT_TRUE(opened) << opened.error().message;
    db_ = std::move(*opened);
    ASSERT_TRUE(db_->transact([](Connection& c) -> Status {
      auto r = c.execute("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, score REAL)");
      // Handing the error on as the Status is what makes transact see the failure; returning ok
      // here would commit.
      if (!r) return r.take_error();
      return ok_status();
    }));
  }

  std::int64_t count_items() {
    // Starts at -1, so a failed query can't pass for the 0 of an empty table.
    std::int64_t n = -1;
    EXPECT_TRUE(db_->transact([&](Connection& c) -> Status {
      auto rows = c.query("SELECT COUNT(*) FROM items");
      if (!rows) return rows.take_error();
      n = rows->front().int_at(0);
      return ok_status();
    }));
    return n;
  }

  // Must stay declared before db_: members are destroyed in reverse order, so the database closes
  // before its folder is removed.
  TempDir dir_;
  std::unique_ptr<Database> db_;
};

TEST_F(SqliteStore, ParametersBindByTheirNumberNotTheirOrder) {
  std::vector<Row> rows;
  ASSERT_TRUE(db_->transact([&](Connection& c) -> Status {
    // Two values serve three uses: $1 is 7 and $2 is "two", so the row reads "two", 7, "twox".
    // Binding by order of appearance would swap the first two.
    auto r = c.query("SELECT $2, $1, $2 || 'x'", {std::int64_t{7}, std::string("two")});
    if (!r) return r.take_error();
    rows = std::move(*r);
    return ok_status();
  }));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text_at(0), "two");
  EXPECT_EQ(rows[0].int_at(1), 7);
  EXPECT_EQ(rows[0].text_at(2), "twox");
}

TEST_F(SqliteStore, InsertReturnsIdAndRowAccessorsReadEveryType) {
  std::int64_t id = 0;
  std::vector<Row> rows;
  ASSERT_TRUE(db_->transact([&](Connection& c) -> Status {
    auto r = c.insert("INSERT INTO items (name, score) VALUES ($1, $2) RETURNING id", {std::string("a"), 0.5});
    if (!r) return r.take_error();
    id = *r;
    auto q = c.query("SELECT id, name, score, NULL FROM items WHERE id = $1", {id});
    if (!q) return q.take_error();
    rows = std::move(*q);
    return ok_status();
  }));
  EXPECT_GT(id, 0);
  ASSERT_EQ(rows.size(), 1u);
  const Row& row = rows[0];
  EXPECT_EQ(row.int_at(0), id);
  EXPECT_EQ(row.text_at(1), "a");
  EXPECT_DOUBLE_EQ(row.real_at(2), 0.5);
  // An integer column can be read as a real as well.
  EXPECT_DOUBLE_EQ(row.real_at(0), static_cast<double>(id));
  EXPECT_TRUE(row.is_null(3));
  // The plain accessors turn NULL into 0 or an empty string. Only is_null and the opt_ accessors
  // tell it from a stored value.
  EXPECT_EQ(row.int_at(3), 0);
  EXPECT_EQ(row.text_at(3), "");
  EXPECT_FALSE(row.opt_text(3).has_value());
  EXPECT_FALSE(row.opt_int(3).has_value());
  EXPECT_EQ(row.opt_text(1), std::optional<std::string>("a"));
}

TEST_F(SqliteStore, FailedOrThrowingTransactionsLeaveNothingBehind) {
  // Inserts a row first and then runs the tail in the same transaction, so each case has something
  // to roll back. The zero count at the end proves that none of the three rows stayed.
  auto insert_then = [&](const std::function<Status(Connection&)>& tail) {
    return db_->transact([&](Connection& c) -> Status {
      auto r = c.insert("INSERT INTO items (name) VALUES ($1) RETURNING id", {std::string("kept?")});
      if (!r) return r.take_error();
      return tail(c);
    });
  };
  auto refused = insert_then([](Connection&) -> Status { return make_error("validation_error", "no"); });
  // An error returned by the callback comes back with its own code, while a failed statement and
  // an exception both come back as "internal".
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, "validation_error");

  auto bad_sql = insert_then([](Connection& c) -> Status {
    auto r = c.execute("INSERT INTO items (name) VALUES ($1)", {std::string("kept?")});  // duplicate name
    if (!r) return r.take_error();
    return ok_status();
  });
  ASSERT_FALSE(bad_sql);
  EXPECT_EQ(bad_sql.error().code, "internal");

  auto thrown = insert_then([](Connection&) -> Status { throw std::runtime_error("boom"); });
  ASSERT_FALSE(thrown);
  EXPECT_EQ(thrown.error().code, "internal");

  EXPECT_EQ(count_items(), 0);
}

TEST_F(SqliteStore, MistakesInCallsAreErrorsNotCrashes) {
  const std::vector<std::pair<std::string, Params>> cases = {
      {"SELECT $1, $2", {std::int64_t{1}}},                  // too few parameters
      {"SELECT $1", {std::int64_t{1}, std::int64_t{2}}},     // too many
      {"SELEKT 1", {}},                                      // syntax
      {"SELECT 1; SELECT 2", {}},                            // two statements
      {"INSERT INTO items (name) VALUES ('x')", {}},         // insert without RETURNING gives no id
  };
  for (const auto& [sql, params] : cases) {
    auto st = db_->transact([&](Connection& c) -> Status {
      // Every case goes through insert, also the SELECTs. The last statement is valid SQL and adds
      // a row, but yields no id; the error must roll that row back, hence the count of 0 below.
      auto r = c.insert(sql, params);
      if (!r) return r.take_error();
      return ok_status();
    });
    EXPECT_FALSE(st) << sql;
  }
  EXPECT_EQ(count_items(), 0);
}

TEST_F(SqliteStore, ConnectionsUseWalFullSyncAndForeignKeys) {
  std::vector<Row> rows;
  ASSERT_TRUE(db_->transact([&](Connection& c) -> Status {
    // SQLite keeps the WAL mode in the file, but synchronous and foreign_keys belong to the
    // connection and must be set on each one opened.
    for (const char* pragma : {"PRAGMA journal_mode", "PRAGMA synchronous", "PRAGMA foreign_keys"}) {
      auto r = c.query(pragma);
      if (!r) return r.take_error();
      rows.push_back(r->front());
    }
    return ok_status();
  }));
  EXPECT_EQ(rows[0].text_at(0), "wal");
  EXPECT_EQ(rows[1].int_at(0), 2);  // FULL
  EXPECT_EQ(rows[2].int_at(0), 1);
}

// Eight threads with 25 inserts each must leave 200 rows. Each insert is its own transaction, so
// the writers compete for the lock throughout.
TEST_F(SqliteStore, ConcurrentWritersAllCommit) {
  constexpr int kThreads = 8;
  constexpr int kEach = 25;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop changes it while the threads run. The rest is captured by
    // reference, which holds because the threads are joined before those variables go.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        auto st = db_->transact([&](Connection& c) -> Status {
          // Names such as "3-17" are unique across threads, so the UNIQUE column can't be the
          // cause of a failure.
          auto r = c.execute("INSERT INTO items (name) VALUES ($1)", {std::to_string(t) + "-" + std::to_string(i)});
          if (!r) return r.take_error();
          return ok_status();
        });
        if (!st) ++failures;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(count_items(), kThreads * kEach);
}

TEST(SqliteMigrations, AppliedOnceAndRecordedAcrossOpens) {
  TempDir dir;
  const std::string url = "sqlite:" + dir.file("m.sqlite3");
  // The second round opens the file that the first has already migrated. A migration run or
  // recorded again would fail the open or change the number of rows.
  for (int round = 0; round < 2; ++round) {
    auto db = open_database(url);
    ASSERT_TRUE(db) << db.error().message;
    std::vector<Row> rows;
    ASSERT_TRUE((*db)->transact([&](Connection& c) -> Status {
      auto r = c.query("SELECT number, name FROM schema_migrations ORDER BY number");
      if (!r) return r.take_error();
      rows = std::move(*r);
      return ok_status();
    }));
    const auto expected = sqlite_migrations();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].int_at(0), expected[i].number);
      EXPECT_EQ(rows[i].text_at(1), expected[i].name);
    }
  }
}

TEST(SqliteMigrations, NumberedInStrictlyRisingOrder) {
  const auto all = sqlite_migrations();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().number, 1);
  // Gaps between numbers are allowed; repeats and steps back are not.
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].number, all[i].number);
}

TEST(OpenDatabase, RefusesUnknownOrIncompleteAddresses) {
  for (const char* url : {"", "sqlite:", "mysql://x", "/tmp/plain-path.sqlite3", "postgresql://localhost/db"}) {
    auto db = open_database(url);
    EXPECT_FALSE(db) << url;
  }
  // Accepted although there is no file, whereas "sqlite:" with nothing after it is refused above.
  EXPECT_TRUE(open_database("sqlite::memory:")) << "in-memory databases are used for fuzzing";
}

}  // namespace
}  // namespace tessaly::store
