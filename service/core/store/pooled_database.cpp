#include "store/pooled_database.hpp"

#include <chrono>
#include <thread>

namespace tessaly::store {
namespace {

constexpr int kAttempts = 5;

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Result<std::vector<Row>> ScriptConnection::query(std::string_view sql, const Params& params) {
  return run(sql, params, nullptr);
}

Result<std::int64_t> ScriptConnection::execute(std::string_view sql, const Params& params) {
  std::int64_t changes = 0;
  auto rows = run(sql, params, &changes);
  if (!rows) return rows.take_error();
  return changes;
}

Result<std::int64_t> ScriptConnection::insert(std::string_view sql, const Params& params) {
  auto rows = run(sql, params, nullptr);
  if (!rows) return rows.take_error();
  if (rows->size() != 1 || rows->front().cols.empty() || rows->front().is_null(0)) {
    return make_error("internal", "insert did not return one id");
  }
  return rows->front().int_at(0);
}

PooledDatabase::PooledDatabase(std::string dialect, std::string begin_sql, std::string read_begin_sql,
                               std::size_t max_connections, ConnectionFactory open)
    : dialect_(std::move(dialect)),
      begin_sql_(std::move(begin_sql)),
      read_begin_sql_(std::move(read_begin_sql)),
      max_connections_(max_connections),
      open_(std::move(open)) {}

Status PooledDatabase::transact(const std::function<Status(Connection&)>& fn) { return lease_and_run(begin_sql_, fn); }

Status PooledDatabase::read(const std::function<Status(Connection&)>& fn) { return lease_and_run(read_begin_sql_, fn); }

// An empty begin statement runs fn with no transaction around it.
Status PooledDatabase::read_one(const std::function<Status(Connection&)>& fn) { return lease_and_run({}, fn); }

Status PooledDatabase::lease_and_run(const std::string& begin_sql, const std::function<Status(Connection&)>& fn) {
  auto lease = acquire();
  if (!lease) return lease.take_error();
  Status result = with_retries(**lease, begin_sql, fn);
  release(std::move(*lease));
  return result;
}

Status PooledDatabase::with_retries(ScriptConnection& conn, const std::string& begin_sql,
                                    const std::function<Status(Connection&)>& fn) {
  Status result = ok_status();
  for (int attempt = 0;; ++attempt) {
    conn.clear_failure();
    result = run_once(conn, begin_sql, fn);
    if (result || !conn.last_failure_retryable() || attempt + 1 >= kAttempts) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * (attempt + 1)));
  }
}

Status PooledDatabase::run_once(ScriptConnection& conn, const std::string& begin_sql,
                                const std::function<Status(Connection&)>& fn) {
  const bool opens_transaction = !begin_sql.empty();
  if (opens_transaction) {
    if (auto st = conn.exec_script(begin_sql); !st) return st;
  }
  Status result = ok_status();
  try {
    result = fn(conn);
  } catch (const std::exception& e) {
    result = make_error("internal", std::string("exception in transaction: ") + e.what());
  } catch (...) {
    result = make_error("internal", "exception in transaction");
  }
  if (result && !opens_transaction) return result;
  if (result) {
    if (auto st = conn.exec_script("COMMIT"); !st) {
      if (conn.in_transaction()) (void)conn.exec_script("ROLLBACK");
      return st;
    }
    return result;
  }
  const bool retryable = conn.last_failure_retryable();
  if (conn.in_transaction()) (void)conn.exec_script("ROLLBACK");
  if (!retryable) conn.clear_failure();
  return result;
}

Status PooledDatabase::migrate(std::span<const Migration> migrations, const std::string& lock_sql) {
  auto lease = acquire();
  if (!lease) return lease.take_error();
  ScriptConnection& conn = **lease;
  auto lock = [&](ScriptConnection& c) -> Status { return lock_sql.empty() ? ok_status() : c.exec_script(lock_sql); };
  Status st = with_retries(conn, begin_sql_, [&](Connection& c) -> Status {
    if (auto s = lock(conn); !s) return s;
    auto r = c.execute(
        "CREATE TABLE IF NOT EXISTS schema_migrations (number INTEGER PRIMARY KEY, name TEXT NOT NULL, "
        "applied_at BIGINT NOT NULL)");
    if (!r) return r.take_error();
    return ok_status();
  });
  for (const Migration& m : migrations) {
    if (!st) break;
    // Checked inside the transaction, so two instances starting together apply each migration once.
    st = with_retries(conn, begin_sql_, [&](Connection& c) -> Status {
      if (auto s = lock(conn); !s) return s;
      auto seen = c.query("SELECT 1 FROM schema_migrations WHERE number = $1", {std::int64_t{m.number}});
      if (!seen) return seen.take_error();
      if (!seen->empty()) return ok_status();
      if (auto s = conn.exec_script(m.sql); !s) return s;
      auto r = c.execute("INSERT INTO schema_migrations (number, name, applied_at) VALUES ($1, $2, $3)",
                         {std::int64_t{m.number}, std::string(m.name), now_ms()});
      if (!r) return r.take_error();
      return ok_status();
    });
    if (!st) {
      Error e = st.take_error();
      e.message = "migration " + std::to_string(m.number) + "_" + std::string(m.name) + " failed: " + e.message;
      st = std::move(e);
    }
  }
  release(std::move(*lease));
  return st;
}

Result<std::unique_ptr<ScriptConnection>> PooledDatabase::acquire() {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [&] { return !idle_.empty() || open_count_ < max_connections_; });
  if (!idle_.empty()) {
    auto conn = std::move(idle_.back());
    idle_.pop_back();
    return conn;
  }
  ++open_count_;
  lock.unlock();
  auto conn = open_();
  if (!conn) {
    lock.lock();
    --open_count_;
    available_.notify_one();
  }
  return conn;
}

void PooledDatabase::release(std::unique_ptr<ScriptConnection> conn) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(conn));
  }
  available_.notify_one();
}

}  // namespace tessaly::store
