/*
 * Runs SQL on one PostgreSQL session through libpq and turns the server's text results into
 * values. A statement passes through execute_statement, which checks the parameter count, renders
 * the values as text and sends it, prepared where possible; run then copies the result into rows,
 * while run_each lends it to a visitor row by row. Failed results go to failure, which decides
 * whether the transaction may be retried and replaces a broken session. prepared_ mirrors what the
 * current session holds, so the two must be dropped together.
 */
#include "store/postgres_connection.hpp"
#include "store/sql_rewrite.hpp"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace tessaly::store {
namespace {

// Type OIDs from pg_type.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// Beyond this many, statements run unprepared: texts built from a varying number of values (a list of ids)
// would otherwise fill the server's memory of this session.
constexpr std::size_t kMaxPrepared = 256;

// Converts one cell by its column type, as libpq delivers text here. Booleans become 1 or 0,
// matching the integer form Value has for them, and types not listed stay strings with their full
// length.
Value column_value(const PGresult* res, int row, int col) {
  if (PQgetisnull(res, row, col)) return nullptr;
  const char* text = PQgetvalue(res, row, col);
  switch (PQftype(res, col)) {
    case kBool:
      return std::int64_t{text[0] == 't' ? 1 : 0};
    case kInt2:
    case kInt4:
    case kInt8:
      return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
    case kFloat4:
    case kFloat8:
      return std::strtod(text, nullptr);
    case kNumeric: {
      // SUM() of integers comes back as numeric; keep it an integer when it is one.
      const std::string_view s(text);
      // "42" has none of these characters and stays the integer 42; "42.50" has a point and
      // becomes the double 42.5. The N catches NaN.
      if (s.find_first_of(".eEN") == std::string_view::npos)
        return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
      return std::strtod(text, nullptr);
    }
    default:
      return std::string(text, static_cast<std::size_t>(PQgetlength(res, row, col)));
  }
}

// Reads a cell as an integer without building a Value. Null gives 0, and text is read up to the
// first character that is no digit, so a numeric "12.7" gives 12 here where column_value would
// give 12.7.
std::int64_t int_value(const PGresult* res, int row, int col) {
  if (PQgetisnull(res, row, col)) return 0;
  const char* text = PQgetvalue(res, row, col);
  if (PQftype(res, col) == kBool) return text[0] == 't' ? 1 : 0;
  return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
}

// A window onto one row of a result it does not own. The same object is moved from row to row with
// at(), so neither it nor a string_view from text_at may be kept once the result is cleared.
class PostgresRowView final : public RowView {
 public:
  explicit PostgresRowView(const PGresult* res) : res_(res) {}
  void at(int row) { row_ = row; }
  bool is_null(std::size_t i) const override { return PQgetisnull(res_, row_, col(i)) != 0; }
  std::int64_t int_at(std::size_t i) const override { return int_value(res_, row_, col(i)); }
  double real_at(std::size_t i) const override {
    if (is_null(i)) return 0.0;
    return std::strtod(PQgetvalue(res_, row_, col(i)), nullptr);
  }
  // For null, libpq returns an empty string of length 0, so null and empty text look alike here;
  // is_null tells them apart.
  std::string_view text_at(std::size_t i) const override {
    return {PQgetvalue(res_, row_, col(i)), static_cast<std::size_t>(PQgetlength(res_, row_, col(i)))};
  }

 private:
  static int col(std::size_t i) { return static_cast<int>(i); }
  const PGresult* res_;
  int row_ = 0;
};

}  // namespace

void PostgresFinish::operator()(PGconn* conn) const noexcept { PQfinish(conn); }

void PostgresClear::operator()(PGresult* result) const noexcept { PQclear(result); }

Result<std::unique_ptr<PostgresConnection>> PostgresConnection::open(const std::string& url) {
  // The handle takes the connection even when connecting failed, because libpq wants PQfinish in
  // that case too. It is null only when memory ran out.
  PostgresHandle conn(PQconnectdb(url.c_str()));
  if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
    // libpq's message names host and port; the URL itself may hold a password and is not repeated.
    return make_error(ErrorCode::unavailable, std::string("无法连接 PostgreSQL 数据库: ") +
                                                  (conn ? PQerrorMessage(conn.get()) : "out of memory"));
  }
  PQsetClientEncoding(conn.get(), "UTF8");
  std::unique_ptr<PostgresConnection> out(new PostgresConnection(std::move(conn)));
  if (auto st = out->exec_script("SET client_min_messages = warning"); !st) return st.take_error();
  return out;
}

PostgresConnection::~PostgresConnection() = default;

// Turns a failed result into an Error and records in retryable_ whether running the transaction
// again can help. The result may be null, which leaves the SQLSTATE empty. The connection is
// checked first, since a lost session rules out a retry whatever the state says.
Error PostgresConnection::failure(PGresult* result, std::string_view what) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string sqlstate = state ? state : "";
  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    // The next transaction gets a fresh session. This one is not retried: a COMMIT may have reached the server.
    PQreset(conn_.get());
    prepared_.clear();  // they went with the old session
    retryable_ = false;
    return make_error(ErrorCode::unavailable, "数据库连接中断，请稍后再试");
  }
  // 40001 is a serialization failure and 40P01 a detected deadlock: in both the server has given
  // up this transaction, and a new attempt may succeed.
  retryable_ = sqlstate == "40001" || sqlstate == "40P01";
  if (retryable_) return make_error(ErrorCode::unavailable, "数据库繁忙，请稍后再试");
  return make_error(ErrorCode::internal, std::string(what) + " [" + sqlstate + "]: " + PQerrorMessage(conn_.get()));
}

// Blocks until the lock is free. It belongs to the session rather than the transaction, so COMMIT
// and ROLLBACK leave it held and each lock_scope needs its own unlock_scope with the same key.
Status PostgresConnection::lock_scope(std::int64_t key) {
  auto r = run("SELECT pg_advisory_lock($1)", {key}, nullptr);
  if (!r) return r.take_error();
  return ok_status();
}

// Call this after the transaction has ended: inside a failed one the server refuses every
// statement but a rollback, the unlock included.
void PostgresConnection::unlock_scope(std::int64_t key) {
  // A session that broke lost its locks with it; nothing to give back then.
  if (PQstatus(conn_.get()) == CONNECTION_OK) (void)run("SELECT pg_advisory_unlock($1)", {key}, nullptr);
}

// A transaction that has failed still counts as open, because the session accepts no other work
// until it is rolled back.
bool PostgresConnection::in_transaction() const {
  const auto status = PQtransactionStatus(conn_.get());
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

// Uses the simple protocol, which accepts several statements separated by semicolons but no
// parameters. Execution stops at the first failure. A script with no statement in it yields a
// status other than the two accepted and is reported as an error.
Status PostgresConnection::exec_script(std::string_view sql) {
  const std::string text(sql);
  PostgresResult res(PQexec(conn_.get(), text.c_str()));
  const auto status = PQresultStatus(res.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return failure(res.get(), "script");
  return ok_status();
}

Result<PostgresResult> PostgresConnection::execute_statement(std::string_view sql, const Params& params) {
  // The server ignores surplus values; a surplus is still a mistake in the caller, as it is on SQLite.
  if (const int expected = highest_dollar_param(sql); expected != static_cast<int>(params.size())) {
    return make_error(ErrorCode::internal, "statement takes " + std::to_string(expected) + " parameters, got " +
                                               std::to_string(params.size()));
  }
  // Sized once and never grown: values holds pointers into these strings, and a reallocation would
  // leave them dangling.
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  std::vector<Oid> types(params.size(), 0);  // 0: the server infers the type from the statement
  for (std::size_t i = 0; i < params.size(); ++i) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int64_t>) {
            texts[i] = std::to_string(v);
            types[i] = kInt8;
          } else if constexpr (std::is_same_v<T, double>) {
            char buf[32];
            // 17 significant digits are enough for a double to come back unchanged from its text.
            std::snprintf(buf, sizeof buf, "%.17g", v);
            texts[i] = buf;
            types[i] = kFloat8;
          } else if constexpr (std::is_same_v<T, std::string>) {
            texts[i] = v;
          }
          // A null parameter keeps its null pointer, which libpq sends as SQL NULL; its type is
          // left to the server.
          if constexpr (!std::is_same_v<T, std::nullptr_t>) values[i] = texts[i].c_str();
        },
        params[i]);
  }
  const int n = static_cast<int>(params.size());
  // A statement is prepared for the types it was first given, so the types are part of its key.
  std::string key(sql);
  // With an integer and a string, the key is the text, a NUL, then "i-". Strings and nulls share
  // '-', as both leave the type to the server, but the same text given an integer in one call and
  // null in another is prepared twice.
  key += '\0';
  for (Oid type : types) key += type == kInt8 ? 'i' : type == kFloat8 ? 'f' : '-';
  const std::string* name = nullptr;
  if (auto it = prepared_.find(key); it != prepared_.end()) {
    name = &it->second;
  } else if (prepared_.size() < kMaxPrepared) {
    // The names run t0, t1 and so on up to t255. They cannot collide, because entries are never
    // removed singly: the map is only emptied as a whole, when the session that knew the names is
    // gone.
    std::string fresh = "t" + std::to_string(prepared_.size());
    const std::string text(sql);
    PostgresResult made(PQprepare(conn_.get(), fresh.c_str(), text.c_str(), n, types.data()));
    // Nothing has been added to the map yet, so a failed prepare leaves its name free for the next
    // statement.
    if (PQresultStatus(made.get()) != PGRES_COMMAND_OK) return failure(made.get(), "prepare");
    name = &prepared_.emplace(std::move(key), std::move(fresh)).first->second;
  }
  // Once the map is full, statements already in it go on using their prepared form, and new ones
  // are sent with their text and types on every call.
  PostgresResult res(
      name ? PQexecPrepared(conn_.get(), name->c_str(), n, values.data(), nullptr, nullptr, 0)
           : PQexecParams(conn_.get(), std::string(sql).c_str(), n, types.data(), values.data(), nullptr, nullptr, 0));
  const auto status = PQresultStatus(res.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return failure(res.get(), "statement");
  return res;
}

// Copies the whole result, so the rows outlive the PGresult that is cleared on return.
Result<std::vector<Row>> PostgresConnection::run(std::string_view sql, const Params& params, std::int64_t* changes) {
  auto res = execute_statement(sql, params);
  if (!res) return res.take_error();
  const PGresult* r = res->get();
  std::vector<Row> rows;
  const int n = PQntuples(r);
  const int cols = PQnfields(r);
  rows.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Row row;
    row.cols.reserve(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) row.cols.push_back(column_value(r, i, c));
    rows.push_back(std::move(row));
  }
  if (changes) {
    // libpq gives the count as text, such as "3" after an UPDATE of three rows, and an empty
    // string for commands without a count, such as CREATE TABLE, which becomes 0.
    const char* affected = PQcmdTuples(res->get());
    *changes = (affected && *affected) ? std::strtoll(affected, nullptr, 10) : 0;
  }
  return rows;
}

// The complete result is in memory before the first visit, so a server error is returned without
// any row visited, and an exception from the visitor only has the result to free, which its handle
// does.
Status PostgresConnection::run_each(std::string_view sql, const Params& params, const RowVisitor& visit) {
  auto res = execute_statement(sql, params);
  if (!res) return res.take_error();
  PostgresRowView row(res->get());
  const int n = PQntuples(res->get());
  for (int i = 0; i < n; ++i) {
    row.at(i);
    visit(row);
  }
  return ok_status();
}

}  // namespace tessaly::store
