#include "store/sqlite_database.hpp"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "store/migrations.hpp"
#include "store/sqlite_connection.hpp"

namespace tessaly::store {
namespace {

constexpr std::size_t kMaxConnections = 8;
constexpr int kBusyRetries = 5;

class SqliteDatabase final : public Database {
 public:
  SqliteDatabase(std::string path, std::size_t max_connections)
      : path_(std::move(path)), max_connections_(max_connections) {}

  Status transact(const std::function<Status(Connection&)>& fn) override {
    auto lease = acquire();
    if (!lease) return lease.take_error();
    SqliteConnection& conn = **lease;
    Status result = ok_status();
    for (int attempt = 0;; ++attempt) {
      conn.clear_failure();
      result = run_once(conn, fn);
      if (result || !conn.last_failure_busy() || attempt + 1 >= kBusyRetries) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20 * (attempt + 1)));
    }
    release(std::move(*lease));
    return result;
  }

  std::string_view dialect() const override { return "sqlite"; }

  Status migrate() {
    auto lease = acquire();
    if (!lease) return lease.take_error();
    Status st = apply_migrations(**lease);
    release(std::move(*lease));
    return st;
  }

 private:
  static Status run_once(SqliteConnection& conn, const std::function<Status(Connection&)>& fn) {
    if (auto st = conn.exec_script("BEGIN IMMEDIATE"); !st) return st;
    Status result = ok_status();
    try {
      result = fn(conn);
    } catch (const std::exception& e) {
      result = make_error("internal", std::string("exception in transaction: ") + e.what());
    } catch (...) {
      result = make_error("internal", "exception in transaction");
    }
    if (result) {
      if (auto st = conn.exec_script("COMMIT"); !st) {
        if (conn.in_transaction()) (void)conn.exec_script("ROLLBACK");
        return st;
      }
      return result;
    }
    const bool busy = conn.last_failure_busy();
    if (conn.in_transaction()) (void)conn.exec_script("ROLLBACK");
    if (!busy) conn.clear_failure();
    return result;
  }

  Status apply_migrations(SqliteConnection& conn) {
    auto created = run_once(conn, [](Connection& c) -> Status {
      auto r = c.execute(
          "CREATE TABLE IF NOT EXISTS schema_migrations (number INTEGER PRIMARY KEY, name TEXT NOT NULL, "
          "applied_at INTEGER NOT NULL)");
      if (!r) return r.take_error();
      return ok_status();
    });
    if (!created) return created;
    for (const Migration& m : sqlite_migrations()) {
      // Checked inside the transaction, so two instances starting together apply each migration once.
      auto st = run_once(conn, [&](Connection& c) -> Status {
        auto seen = c.query("SELECT 1 FROM schema_migrations WHERE number = $1", {std::int64_t{m.number}});
        if (!seen) return seen.take_error();
        if (!seen->empty()) return ok_status();
        if (auto s = static_cast<SqliteConnection&>(c).exec_script(m.sql); !s) return s;
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        auto r = c.execute("INSERT INTO schema_migrations (number, name, applied_at) VALUES ($1, $2, $3)",
                           {std::int64_t{m.number}, std::string(m.name), std::int64_t{now}});
        if (!r) return r.take_error();
        return ok_status();
      });
      if (!st) {
        Error e = st.take_error();
        e.message = "migration " + std::to_string(m.number) + "_" + std::string(m.name) + " failed: " + e.message;
        return e;
      }
    }
    return ok_status();
  }

  Result<std::unique_ptr<SqliteConnection>> acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty() || open_count_ < max_connections_; });
    if (!idle_.empty()) {
      auto conn = std::move(idle_.back());
      idle_.pop_back();
      return conn;
    }
    ++open_count_;
    lock.unlock();
    auto conn = SqliteConnection::open(path_);
    if (!conn) {
      lock.lock();
      --open_count_;
      available_.notify_one();
    }
    return conn;
  }

  void release(std::unique_ptr<SqliteConnection> conn) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(conn));
    }
    available_.notify_one();
  }

  std::string path_;
  std::size_t max_connections_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<SqliteConnection>> idle_;
  std::size_t open_count_ = 0;
};

}  // namespace

Result<std::unique_ptr<Database>> open_sqlite_database(const std::string& path) {
  const bool in_memory = path == ":memory:";
  if (!in_memory) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) return make_error("internal", "无法创建数据库目录 " + parent.string() + ": " + ec.message());
  }
  auto db = std::make_unique<SqliteDatabase>(path, in_memory ? 1 : kMaxConnections);
  if (auto st = db->migrate(); !st) return st.take_error();
  return std::unique_ptr<Database>(std::move(db));
}

}  // namespace tessaly::store
