#pragma once
// What both dialects share: a bounded pool of connections, transactions that retry when the engine reports
// contention (SQLite busy, PostgreSQL serialization failure), and the migration runner.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/migrations.hpp"

namespace tessaly::store {

// A connection that can also run parameterless scripts and tell whether its last failure was contention.
class ScriptConnection : public Connection {
 public:
  // query, execute and insert are one statement run each; a dialect supplies only run().
  Result<std::vector<Row>> query(std::string_view sql, const Params& params = {}) final;
  Result<std::int64_t> execute(std::string_view sql, const Params& params = {}) final;
  Result<std::int64_t> insert(std::string_view sql, const Params& params = {}) final;

  virtual Status exec_script(std::string_view sql) = 0;
  virtual bool in_transaction() const = 0;
  virtual bool last_failure_retryable() const = 0;
  virtual void clear_failure() = 0;

 protected:
  // Runs one statement; sets *changes (when given) to the number of rows it changed.
  virtual Result<std::vector<Row>> run(std::string_view sql, const Params& params, std::int64_t* changes) = 0;
};

using ConnectionFactory = std::function<Result<std::unique_ptr<ScriptConnection>>()>;

class PooledDatabase : public Database {
 public:
  // begin_sql starts a transaction that sees and takes everything it touches (BEGIN IMMEDIATE, SERIALIZABLE);
  // read_begin_sql one that only reads (deferred BEGIN, READ ONLY).
  PooledDatabase(std::string dialect, std::string begin_sql, std::string read_begin_sql, std::size_t max_connections,
                 ConnectionFactory open);

  Status transact(const std::function<Status(Connection&)>& fn) override;
  Status read(const std::function<Status(Connection&)>& fn) override;
  Status read_one(const std::function<Status(Connection&)>& fn) override;
  std::string_view dialect() const override { return dialect_; }

  // Applies the migrations not yet recorded in schema_migrations, each in its own transaction.
  // lock_sql (may be empty) runs first in each, so that instances starting together take turns.
  Status migrate(std::span<const Migration> migrations, const std::string& lock_sql);

 private:
  Status lease_and_run(const std::string& begin_sql, const std::function<Status(Connection&)>& fn);
  Status run_once(ScriptConnection& conn, const std::string& begin_sql, const std::function<Status(Connection&)>& fn);
  Status with_retries(ScriptConnection& conn, const std::string& begin_sql,
                      const std::function<Status(Connection&)>& fn);
  Result<std::unique_ptr<ScriptConnection>> acquire();
  void release(std::unique_ptr<ScriptConnection> conn);

  std::string dialect_;
  std::string begin_sql_;
  std::string read_begin_sql_;
  std::size_t max_connections_;
  ConnectionFactory open_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<ScriptConnection>> idle_;
  std::size_t open_count_ = 0;
};

}  // namespace tessaly::store
