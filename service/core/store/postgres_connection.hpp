#pragma once
// One libpq connection. SQL keeps its $N parameters (PostgreSQL's own form); values travel separately.
#include <memory>
#include <string>
#include <unordered_map>

#include "store/pooled_database.hpp"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace tessaly::store {

struct PostgresFinish {
  void operator()(PGconn* conn) const noexcept;
};
using PostgresHandle = std::unique_ptr<PGconn, PostgresFinish>;
struct PostgresClear {
  void operator()(PGresult* result) const noexcept;
};
using PostgresResult = std::unique_ptr<PGresult, PostgresClear>;

class PostgresConnection final : public ScriptConnection {
 public:
  static Result<std::unique_ptr<PostgresConnection>> open(const std::string& url);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  Status exec_script(std::string_view sql) override;
  bool in_transaction() const override;
  // True after a serialization failure or deadlock: the transaction may be retried.
  bool last_failure_retryable() const override { return retryable_; }
  void clear_failure() override { retryable_ = false; }
  // A session advisory lock on the scope's key.
  Status lock_scope(std::int64_t key) override;
  void unlock_scope(std::int64_t key) override;

 private:
  explicit PostgresConnection(PostgresHandle conn) : conn_(std::move(conn)) {}
  Result<std::vector<Row>> run(std::string_view sql, const Params& params, std::int64_t* changes) override;
  Status run_each(std::string_view sql, const Params& params, const RowVisitor& visit) override;
  // Runs one statement, prepared on this session the first time its text and parameter types are seen.
  Result<PostgresResult> execute_statement(std::string_view sql, const Params& params);
  Error failure(PGresult* result, std::string_view what);

  PostgresHandle conn_;
  bool retryable_ = false;
  // Statement text and parameter types -> the name it was prepared under on this session.
  std::unordered_map<std::string, std::string> prepared_;
};

}  // namespace tessaly::store
