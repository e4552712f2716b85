#pragma once
// One libpq connection. SQL keeps its $N parameters (PostgreSQL's own form); values travel separately.
#include <memory>
#include <string>

#include "store/pooled_database.hpp"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace tessaly::store {

struct PostgresFinish {
  void operator()(PGconn* conn) const noexcept;
};
using PostgresHandle = std::unique_ptr<PGconn, PostgresFinish>;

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
  Error failure(PGresult* result, std::string_view what);

  PostgresHandle conn_;
  bool retryable_ = false;
};

}  // namespace tessaly::store
