// The per-account count of listed tasks, on a database brought up from the schema before it existed: the
// upgrade counts what is there, and the triggers keep the count through inserts, merges, moves and deletes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>

#include "store/database.hpp"
#include "store/migrations.hpp"
#include "store/pooled_database.hpp"
#include "store/postgres_connection.hpp"
#include "store/sqlite_connection.hpp"
#include "test_database.hpp"

namespace tessaly::store {
namespace {

using tessaly::testing::TestDatabase;

// The last migration number that belongs to the old schema; the migrations after it bring in the
// count.
constexpr int kLastSchemaWithoutCounts = 5;

// Runs the same test once per dialect, with the dialect's name as the parameter. Each run has its
// own empty database.
class TaskCountUpgrade : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // This check must come first. When the server is configured but can't be used, the URL is
    // empty too, so available() alone would turn the failure into a skip.
    ASSERT_TRUE(target_.failure().empty()) << target_.failure();
    if (!target_.available()) GTEST_SKIP() << "TESSALY_TEST_POSTGRES_URL is not set";
  }

  // The database as a service of the previous schema left it.
  std::unique_ptr<PooledDatabase> open_old_schema() {
    const bool sqlite = GetParam() == "sqlite";
    const std::string url = target_.url();
    // Captures copies, because the returned pool holds on to this factory after the function's own
    // variables are gone.
    ConnectionFactory open = [sqlite, url]() -> Result<std::unique_ptr<ScriptConnection>> {
      if (sqlite) {
        const std::string path = url.substr(std::string_view("sqlite:").size());
        // Opening the connection directly bypasses open_database, so the folder of the file is
        // created here.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        auto conn = SqliteConnection::open(path);
        if (!conn) return conn.take_error();
        return std::unique_ptr<ScriptConnection>(std::move(*conn));
      }
      auto conn = PostgresConnection::open(url);
      if (!conn) return conn.take_error();
      return std::unique_ptr<ScriptConnection>(std::move(*conn));
    };
    auto db = std::make_unique<PooledDatabase>(GetParam(), "BEGIN", "BEGIN", 1, open);
    auto all = sqlite ? sqlite_migrations() : postgresql_migrations();
    // Counts the leading migrations numbered 5 or lower, so first(old) applies just those. This
    // relies on the list being in rising order.
    std::size_t old = 0;
    while (old < all.size() && all[old].number <= kLastSchemaWithoutCounts) ++old;
    EXPECT_TRUE(db->migrate(all.first(old), ""));
    return db;
  }

  static void run(Database& db, const std::string& sql, const Params& params = {}) {
    auto st = db.transact([&](Connection& c) -> Status {
      auto r = c.execute(sql, params);
      if (!r) return r.take_error();
      return ok_status();
    });
    // A failed ASSERT only leaves this helper; the calling test goes on with its next line.
    ASSERT_TRUE(st) << sql << ": " << st.error().message;
  }

  static std::int64_t add_user(Database& db, std::int64_t id) {
    run(db, "INSERT INTO users (id, email, password_hash, created_at) VALUES ($1, $2, 'x', 0)",
        {id, "u" + std::to_string(id) + "@example.com"});
    return id;
  }

  static std::int64_t add_task(Database& db, std::int64_t user, std::int64_t id,
                               std::optional<std::int64_t> merged_into = {}) {
    // Without merged_into the column is NULL and the task counts as listed. With it, the task is
    // absorbed by the one named and drops out of the count.
    run(db,
        "INSERT INTO tasks (id, user_id, title, title_key, title_fold, due_granularity, priority, status, "
        "confidence, origin, source, merged_into, created_at, updated_at) "
        "VALUES ($1, $2, 't', 't', 't', 'day', 'medium', 'pending', 1, 'manual', 'manual', $3, 0, 0)",
        {id, user, opt_value(merged_into)});
    return id;
  }

  // user -> (version, count) for every account that has a row.
  static std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> counters(Database& db) {
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> out;
    EXPECT_TRUE(db.read([&](Connection& c) -> Status {
      auto rows = c.query("SELECT user_id, version, task_count FROM account_versions");
      if (!rows) return rows.take_error();
      // An account without a row stays out of the map, which lets the test tell "no row" from a
      // count of 0.
      for (const auto& row : *rows) out[row.int_at(0)] = {row.int_at(1), row.int_at(2)};
      return ok_status();
    }));
    return out;
  }

  // Counts the tasks themselves, as the independent figure that the stored task_count is compared
  // with.
  static std::int64_t listed(Database& db, std::int64_t user) {
    std::int64_t n = -1;
    EXPECT_TRUE(db.read([&](Connection& c) -> Status {
      auto rows = c.query("SELECT COUNT(*) FROM tasks WHERE user_id = $1 AND merged_into IS NULL", {user});
      if (!rows) return rows.take_error();
      n = rows->front().int_at(0);
      return ok_status();
    }));
    return n;
  }

  TestDatabase target_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Dialects, TaskCountUpgrade, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Fills a database under the old schema, reopens it so the remaining migrations run, and then
// changes tasks step by step. After each step the stored counts must match a fresh count, and some
// version must have risen.
TEST_P(TaskCountUpgrade, UpgradeCountsExistingTasksAndTriggersKeepTheCount) {
  {
    // Lives in its own block so that the old connections are closed before the upgrade opens the
    // database.
    auto old = open_old_schema();
    const auto a = add_user(*old, 1), b = add_user(*old, 2);
    add_user(*old, 3);  // no tasks: no row needed
    add_task(*old, a, 10);
    add_task(*old, a, 11);
    add_task(*old, a, 12, 10);  // absorbed by a merge: not listed
    add_task(*old, b, 20);
    // An account whose counter predates the upgrade keeps it; one without gets the 0 it read as.
    run(*old, "DELETE FROM account_versions WHERE user_id = $1", {b});
  }
  auto opened = open_database(target_.url());
  ASSERT_TRUE(opened) << opened.error().message;
  Database& db = **opened;
  auto before = counters(db);
  ASSERT_TRUE(before.count(1) && before.count(2));
  // Tasks 10 and 11 count; 12 is merged into 10 and doesn't.
  EXPECT_EQ(before[1].second, 2);
  // Account 2 lost its row before the upgrade, so it restarts at version 0, with task 20 counted.
  EXPECT_EQ(before[2], std::make_pair(std::int64_t{0}, std::int64_t{1}));
  EXPECT_FALSE(before.count(3));

  struct Step {
    const char* name;
    std::string sql;
    Params params;
  };
  // The order matters, since each step builds on the one before. Account 1 starts with 2 listed
  // tasks, drops to 1 when 11 is merged and returns to 2 when 12 is released. Moving 10 leaves it
  // 1 and gives account 2 two. Deleting 10 and then 20 takes account 2 to 0. The status change
  // alters no count, yet must still raise a version.
  const Step steps[] = {
      {"insert",
       "INSERT INTO tasks (id, user_id, title, title_key, title_fold, due_granularity, priority, status, "
       "confidence, origin, source, created_at, updated_at) "
       "VALUES (30, 3, 't', 't', 't', 'day', 'medium', 'pending', 1, 'manual', 'manual', 0, 0)",
       {}},
      {"status change", "UPDATE tasks SET status = 'done' WHERE id = 11", {}},
      {"merge", "UPDATE tasks SET merged_into = 10 WHERE id = 11", {}},
      {"undo merge", "UPDATE tasks SET merged_into = NULL WHERE id = 12", {}},
      {"move to another account", "UPDATE tasks SET user_id = 2 WHERE id = 10", {}},
      // Deleting 10 takes 11, absorbed by it, with it.
      {"delete with what it absorbed", "DELETE FROM tasks WHERE id = 10", {}},
      {"delete", "DELETE FROM tasks WHERE id = 20", {}},
      {"delete account", "DELETE FROM users WHERE id = 1", {}},
  };
  auto last = before;
  for (const auto& step : steps) {
    run(db, step.sql, step.params);
    auto now = counters(db);
    for (std::int64_t user : {1, 2, 3}) {
      // Tested with count because now[user] would add an empty entry for a missing account.
      if (!now.count(user)) continue;
      EXPECT_EQ(now[user].second, listed(db, user)) << step.name << ", account " << user;
    }
    bool raised = false;
    // last[user] is created as zeros for an account that had no row, so a first row with version 1
    // or more counts as raised.
    for (const auto& [user, state] : now) raised = raised || state.first > last[user].first;
    EXPECT_TRUE(raised) << step.name << " raised no counter";
    // Each step is compared with the one before it; against the starting state, one early rise
    // would satisfy all later steps.
    last = now;
  }
}

}  // namespace
}  // namespace tessaly::store
