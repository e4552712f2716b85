#pragma once
// What both dialects share: a bounded pool of connections, transactions that retry when the engine reports
// contention (SQLite busy, PostgreSQL serialization failure), and the migration runner.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/migrations.hpp"
#include "store/write_turns.hpp"

namespace tessaly::store {

// A connection that can also run parameterless scripts and tell whether its last failure was contention.
class ScriptConnection : public Connection {
 public:
  // query, execute and insert are one statement run each; a dialect supplies only run().
  Result<std::vector<Row>> query(std::string_view sql, const Params& params = {}) final;
  Result<std::int64_t> execute(std::string_view sql, const Params& params = {}) final;
  Result<std::int64_t> insert(std::string_view sql, const Params& params = {}) final;
  Status each_row(std::string_view sql, const Params& params, const RowVisitor& visit) final {
    return run_each(sql, params, visit);
  }

  virtual Status exec_script(std::string_view sql) = 0;
  virtual bool in_transaction() const = 0;
  virtual bool last_failure_retryable() const = 0;
  virtual void clear_failure() = 0;
  // Waits until this session holds the scope's turn, and gives it back; nothing where one process is the
  // only writer (SQLite). Taken before BEGIN, so the transaction's snapshot already sees the writer before.
  virtual Status lock_scope(std::int64_t) { return ok_status(); }
  virtual void unlock_scope(std::int64_t) {}

 protected:
  // Runs one statement; sets *changes (when given) to the number of rows it changed.
  virtual Result<std::vector<Row>> run(std::string_view sql, const Params& params, std::int64_t* changes) = 0;
  virtual Status run_each(std::string_view sql, const Params& params, const RowVisitor& visit) = 0;
};

using ConnectionFactory = std::function<Result<std::unique_ptr<ScriptConnection>>()>;

class PooledDatabase : public Database {
 public:
  // begin_sql starts a transaction that sees and takes everything it touches (BEGIN IMMEDIATE, SERIALIZABLE);
  // read_begin_sql one that only reads (deferred BEGIN, a READ ONLY snapshot); scoped_begin_sql (empty: as
  // begin_sql) a write that holds its scope's turn, so that no other writer of its rows runs meanwhile.
  // take_turns: writers of this process queue in arrival order (for an engine with one writer at a time).
  PooledDatabase(std::string dialect, std::string begin_sql, std::string read_begin_sql, std::size_t max_connections,
                 ConnectionFactory open, bool take_turns = false, std::string scoped_begin_sql = {});
  ~PooledDatabase() override;

  Status transact(const std::function<Status(Connection&)>& fn) override;
  Status read(const std::function<Status(Connection&)>& fn) override;
  Status read_one(const std::function<Status(Connection&)>& fn) override;
  std::string_view dialect() const override { return dialect_; }

  // Applies the migrations not yet recorded in schema_migrations, each in its own transaction.
  // lock_sql (may be empty) runs first in each, so that instances starting together take turns.
  Status migrate(std::span<const Migration> migrations, const std::string& lock_sql);

  // A connection of the pool held by one caller; it goes back to the pool when the lease ends.
  class Lease {
   public:
    Lease(PooledDatabase& pool, std::unique_ptr<ScriptConnection> conn) : pool_(&pool), conn_(std::move(conn)) {}
    Lease(Lease&& other) noexcept : pool_(other.pool_), conn_(std::move(other.conn_)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (conn_) pool_->release(std::move(conn_));
    }
    ScriptConnection& operator*() const { return *conn_; }

   private:
    PooledDatabase* pool_;
    std::unique_ptr<ScriptConnection> conn_;
  };

  // Waits for an idle connection or opens one while fewer than max_connections are open.
  Result<Lease> lease();

 private:
  Status lease_and_run(const std::string& begin_sql, const std::function<Status(Connection&)>& fn, bool write);
  Status run_once(ScriptConnection& conn, const std::string& begin_sql, const std::function<Status(Connection&)>& fn);
  Status with_retries(ScriptConnection& conn, const std::string& begin_sql,
                      const std::function<Status(Connection&)>& fn);
  void release(std::unique_ptr<ScriptConnection> conn);

  std::string dialect_;
  std::string begin_sql_;
  std::string read_begin_sql_;
  std::string scoped_begin_sql_;
  std::size_t max_connections_;
  ConnectionFactory open_;
  bool take_turns_;
  WriteTurns turns_;
  // Writers of one scope wait here, before they lease a connection: a burst of one account's writes, waiting
  // for its turn, never holds the connections other accounts need. Striped; a shared stripe only means waiting.
  std::unique_ptr<std::recursive_mutex[]> scope_gates_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<ScriptConnection>> idle_;
  std::size_t open_count_ = 0;
};

}  // namespace tessaly::store
