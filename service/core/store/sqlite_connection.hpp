#pragma once
// One SQLite connection with its prepared-statement cache. Used by one thread at a time (the pool's job).
#include <memory>
#include <string>
#include <unordered_map>

#include "store/pooled_database.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tessaly::store {

struct SqliteClose {
  void operator()(sqlite3* db) const noexcept;
};
struct SqliteFinalize {
  void operator()(sqlite3_stmt* stmt) const noexcept;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

class SqliteConnection final : public ScriptConnection {
 public:
  // Opens (creating when missing) the file and sets WAL, synchronous=FULL, foreign keys and the busy timeout.
  static Result<std::unique_ptr<SqliteConnection>> open(const std::string& path);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  Status exec_script(std::string_view sql) override;
  bool in_transaction() const override;
  // True when the last failure was SQLITE_BUSY/LOCKED, so the whole transaction may be retried.
  bool last_failure_retryable() const override { return last_busy_; }
  void clear_failure() override { last_busy_ = false; }

 private:
  explicit SqliteConnection(SqliteHandle db) : db_(std::move(db)) {}
  Result<sqlite3_stmt*> prepare(std::string_view sql, const Params& params);
  Result<std::vector<Row>> run(std::string_view sql, const Params& params, std::int64_t* changes) override;
  Status run_each(std::string_view sql, const Params& params, const RowVisitor& visit) override;
  Error failure(int rc, std::string_view what);

  // Declared before the statements, so that they are all finalized before the connection closes.
  SqliteHandle db_;
  std::unordered_map<std::string, SqliteStatement> statements_;
  bool last_busy_ = false;
};

}  // namespace tessaly::store
