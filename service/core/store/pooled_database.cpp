#include "store/pooled_database.hpp"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "store/write_scope.hpp"

namespace tessaly::store {
namespace {

using namespace std::chrono_literals;

// A transaction that meets contention (SQLite busy, a PostgreSQL serialization failure or deadlock) runs again
// after a jittered, growing pause, for as long as this budget lasts; only then is the database unavailable.
constexpr auto kRetryBudget = 10s;
constexpr auto kFirstPause = 2ms;
constexpr auto kLongestPause = 100ms;
constexpr std::size_t kScopeGates = 256;

// An open transaction on a leased connection: rolled back when left without commit(), however the body left,
// so that no connection goes back to the pool inside one.
class OpenTransaction {
 public:
  explicit OpenTransaction(ScriptConnection& conn) : conn_(conn) {}
  ~OpenTransaction() {
    if (!closed_) roll_back();
  }
  OpenTransaction(const OpenTransaction&) = delete;
  OpenTransaction& operator=(const OpenTransaction&) = delete;

  Status commit() {
    closed_ = true;
    Status st = conn_.exec_script("COMMIT");
    if (!st && conn_.in_transaction()) (void)conn_.exec_script("ROLLBACK");
    return st;
  }
  void roll_back() {
    closed_ = true;
    if (conn_.in_transaction()) (void)conn_.exec_script("ROLLBACK");
  }

 private:
  ScriptConnection& conn_;
  bool closed_ = false;
};

// Full jitter: parallel losers of one conflict do not come back in step and collide again.
std::chrono::microseconds retry_pause(int attempt) {
  thread_local std::minstd_rand random{std::random_device{}()};
  const auto ceiling = std::min<std::chrono::microseconds>(kLongestPause, kFirstPause * (1LL << std::min(attempt, 16)));
  return std::chrono::microseconds(
      std::uniform_int_distribution<std::int64_t>(ceiling.count() / 4, ceiling.count())(random));
}

// The scope named by the thread's request, held from before BEGIN until after COMMIT. A transaction inside
// another one of the same thread keeps the turn it already has.
class ScopeHold {
 public:
  ScopeHold(ScriptConnection& conn, bool write) : conn_(conn) {
    if (!write || held_) return;
    key_ = WriteScope::current();
    if (!key_) return;
    status_ = conn_.lock_scope(*key_);
    if (!status_) key_.reset();
    held_ = key_.has_value();
  }
  ~ScopeHold() {
    if (!key_) return;
    conn_.unlock_scope(*key_);
    held_ = false;
  }
  ScopeHold(const ScopeHold&) = delete;
  ScopeHold& operator=(const ScopeHold&) = delete;
  Status& status() { return status_; }
  bool locked() const { return key_.has_value(); }

 private:
  static thread_local bool held_;
  ScriptConnection& conn_;
  std::optional<std::int64_t> key_;
  Status status_ = ok_status();
};

thread_local bool ScopeHold::held_ = false;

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
    return make_error(ErrorCode::internal, "insert did not return one id");
  }
  return rows->front().int_at(0);
}

PooledDatabase::PooledDatabase(std::string dialect, std::string begin_sql, std::string read_begin_sql,
                               std::size_t max_connections, ConnectionFactory open, bool take_turns,
                               std::string scoped_begin_sql)
    : dialect_(std::move(dialect)),
      begin_sql_(std::move(begin_sql)),
      read_begin_sql_(std::move(read_begin_sql)),
      scoped_begin_sql_(scoped_begin_sql.empty() ? begin_sql_ : std::move(scoped_begin_sql)),
      max_connections_(max_connections),
      open_(std::move(open)),
      take_turns_(take_turns),
      scope_gates_(new std::recursive_mutex[kScopeGates]) {}

PooledDatabase::~PooledDatabase() = default;

Status PooledDatabase::transact(const std::function<Status(Connection&)>& fn) {
  return lease_and_run(begin_sql_, fn, true);
}

Status PooledDatabase::read(const std::function<Status(Connection&)>& fn) {
  return lease_and_run(read_begin_sql_, fn, false);
}

Status PooledDatabase::lease_and_run(const std::string& begin_sql, const std::function<Status(Connection&)>& fn,
                                     bool write) {
  // The turn comes before the connection: readers never wait for turns, so a writer waiting for a
  // connection always gets one.
  std::optional<WriteTurns::Turn> turn;
  if (write && take_turns_) turn.emplace(turns_);
  std::unique_lock<std::recursive_mutex> gate;
  if (auto key = WriteScope::current(); write && key && !take_turns_) {
    gate = std::unique_lock(scope_gates_[static_cast<std::uint64_t>(*key) % kScopeGates]);
  }
  auto leased = lease();
  if (!leased) return leased.take_error();
  // Declared after the lease, so the scope is given back before the connection.
  ScopeHold scope(**leased, write);
  if (!scope.status()) return scope.status();
  return with_retries(**leased, scope.locked() ? scoped_begin_sql_ : begin_sql, fn);
}

// An empty begin statement runs fn with no transaction around it.
Status PooledDatabase::read_one(const std::function<Status(Connection&)>& fn) { return lease_and_run({}, fn, false); }

Status PooledDatabase::with_retries(ScriptConnection& conn, const std::string& begin_sql,
                                    const std::function<Status(Connection&)>& fn) {
  Status result = ok_status();
  const auto deadline = std::chrono::steady_clock::now() + kRetryBudget;
  for (int attempt = 0;; ++attempt) {
    conn.clear_failure();
    result = run_once(conn, begin_sql, fn);
    if (result || !conn.last_failure_retryable() || std::chrono::steady_clock::now() >= deadline) return result;
    std::this_thread::sleep_for(retry_pause(attempt));
  }
}

Status PooledDatabase::run_once(ScriptConnection& conn, const std::string& begin_sql,
                                const std::function<Status(Connection&)>& fn) {
  const bool opens_transaction = !begin_sql.empty();
  if (opens_transaction) {
    if (auto st = conn.exec_script(begin_sql); !st) return st;
  }
  OpenTransaction transaction(conn);  // with no BEGIN nothing is open, and its rollback does nothing
  Status result = ok_status();
  try {
    result = fn(conn);
  } catch (const std::exception& e) {
    result = make_error(ErrorCode::internal, std::string("exception in transaction: ") + e.what());
  } catch (...) {
    result = make_error(ErrorCode::internal, "exception in transaction");
  }
  if (result && !opens_transaction) return result;
  if (result) {
    if (auto st = transaction.commit(); !st) return st;
    return result;
  }
  // Read before the rollback, which may itself fail and set it anew.
  const bool retryable = conn.last_failure_retryable();
  transaction.roll_back();
  if (!retryable) conn.clear_failure();
  return result;
}

Status PooledDatabase::migrate(std::span<const Migration> migrations, const std::string& lock_sql) {
  auto leased = lease();
  if (!leased) return leased.take_error();
  ScriptConnection& conn = **leased;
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
  return st;
}

Result<PooledDatabase::Lease> PooledDatabase::lease() {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [&] { return !idle_.empty() || open_count_ < max_connections_; });
  if (!idle_.empty()) {
    auto conn = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(conn));
  }
  ++open_count_;
  lock.unlock();
  auto conn = open_();
  if (!conn) {
    lock.lock();
    --open_count_;
    available_.notify_one();
    return conn.take_error();
  }
  return Lease(*this, std::move(*conn));
}

void PooledDatabase::release(std::unique_ptr<ScriptConnection> conn) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(conn));
  }
  available_.notify_one();
}

}  // namespace tessaly::store
