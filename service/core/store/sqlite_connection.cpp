/*
 * Runs SQL on one SQLite handle, keeping each prepared statement for reuse under its rewritten
 * text. prepare finds or compiles the statement, resets it and binds the parameters; run and
 * run_each then step through it and reset it again, on errors too, since a cached statement is not
 * finalized after use. Engine errors set last_busy_, which separates contention from other
 * failures.
 */
#include "store/sqlite_connection.hpp"

#include <sqlite3.h>

#include <type_traits>

#include "store/sql_rewrite.hpp"

namespace tessaly::store {
namespace {

// How long SQLite itself waits for a lock before a call gives up and reports busy.
constexpr int kBusyTimeoutMs = 5000;

// Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY.
bool is_busy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Goes by the type of the stored value, not the declared column type, since SQLite lets each row
// differ. Text and blobs both become strings with their exact length; an empty blob has a null
// pointer and gives an empty string.
Value column_value(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, i);
    case SQLITE_NULL:
      return nullptr;
    default: {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
      const int size = sqlite3_column_bytes(stmt, i);
      return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
    }
  }
}

// Indexes start at 1. SQLITE_TRANSIENT has SQLite copy the text, because the statement stays in
// the cache with its bindings after the caller's parameters are gone.
int bind_value(sqlite3_stmt* stmt, int index, const Value& value) {
  return std::visit(
      [&](const auto& v) -> int {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>)
          return sqlite3_bind_null(stmt, index);
        else if constexpr (std::is_same_v<T, std::int64_t>)
          return sqlite3_bind_int64(stmt, index, v);
        else if constexpr (std::is_same_v<T, double>)
          return sqlite3_bind_double(stmt, index, v);
        else
          return sqlite3_bind_text64(stmt, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      },
      value);
}

// Reads the row the statement stands on, without owning the statement. A string_view from text_at
// points into SQLite's memory and ends with the next step or reset. Null reads as 0, 0.0 or empty
// text.
class SqliteRowView final : public RowView {
 public:
  explicit SqliteRowView(sqlite3_stmt* stmt) : stmt_(stmt) {}
  bool is_null(std::size_t i) const override { return sqlite3_column_type(stmt_, col(i)) == SQLITE_NULL; }
  std::int64_t int_at(std::size_t i) const override { return sqlite3_column_int64(stmt_, col(i)); }
  double real_at(std::size_t i) const override { return sqlite3_column_double(stmt_, col(i)); }
  std::string_view text_at(std::size_t i) const override {
    // blob before bytes, as SQLite asks: the size is that of the value as it was just handed out.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, col(i)));
    const int size = sqlite3_column_bytes(stmt_, col(i));
    return data ? std::string_view(data, static_cast<std::size_t>(size)) : std::string_view();
  }

 private:
  static int col(std::size_t i) { return static_cast<int>(i); }
  sqlite3_stmt* stmt_;
};

struct SqliteFree {
  void operator()(char* text) const noexcept { sqlite3_free(text); }
};

}  // namespace

// sqlite3_close refuses while statements are still unfinalized, so the cached ones have to be
// destroyed before the handle.
void SqliteClose::operator()(sqlite3* db) const noexcept { sqlite3_close(db); }

void SqliteFinalize::operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }

// NOMUTEX turns off SQLite's own locking of the handle: a connection may move between threads but
// must not be used by two at once.
Result<std::unique_ptr<SqliteConnection>> SqliteConnection::open(const std::string& path) {
  sqlite3* opened = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite hands back a handle even when opening fails; it is closed either way.
  SqliteHandle db(opened);
  if (rc != SQLITE_OK) {
    return make_error(ErrorCode::internal,
                      "无法打开数据库 " + path + ": " + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)));
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  std::unique_ptr<SqliteConnection> conn(new SqliteConnection(std::move(db)));
  // An in-memory database has no file to keep a WAL beside, so only foreign keys are set there.
  // SQLite keeps that setting per connection, which is why it is repeated at each open.
  const bool in_memory = path == ":memory:" || path.empty();
  const char* pragmas = in_memory ? "PRAGMA foreign_keys=ON;"
                                  : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;";
  if (auto st = conn->exec_script(pragmas); !st) return st.take_error();
  return conn;
}

SqliteConnection::~SqliteConnection() = default;

// Call this right after the failing call: sqlite3_errmsg describes the latest one on the handle.
Error SqliteConnection::failure(int rc, std::string_view what) {
  last_busy_ = is_busy(rc);
  if (last_busy_) return make_error(ErrorCode::unavailable, "数据库繁忙，请稍后再试");
  return make_error(ErrorCode::internal, std::string(what) + ": " + sqlite3_errmsg(db_.get()));
}

// Asks the engine instead of keeping a flag, because SQLite rolls back by itself on some errors,
// such as a full disk, and is then back in autocommit mode.
bool SqliteConnection::in_transaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }

// Runs the statements in order and stops at the first that fails; what ran before it stays in
// effect unless the caller has a transaction open to roll back.
Status SqliteConnection::exec_script(std::string_view sql) {
  char* raw_message = nullptr;
  const std::string text(sql);
  const int rc = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &raw_message);
  // The message is allocated by SQLite and must go back through sqlite3_free. It can be null on
  // failure, hence the fallback to the text of the code.
  const std::unique_ptr<char, SqliteFree> message(raw_message);
  if (rc != SQLITE_OK) {
    last_busy_ = is_busy(rc);
    const std::string detail = message ? message.get() : sqlite3_errstr(rc);
    if (last_busy_) return make_error(ErrorCode::unavailable, "数据库繁忙，请稍后再试");
    return make_error(ErrorCode::internal, "SQL script failed: " + detail);
  }
  return ok_status();
}

// Returns a statement ready to step, which the cache owns. The same text gives the same statement,
// so it must not be prepared again while an earlier use is still being stepped.
Result<sqlite3_stmt*> SqliteConnection::prepare(std::string_view sql, const Params& params) {
  std::string text = rewrite_dollar_params(sql);
  sqlite3_stmt* stmt = nullptr;
  if (auto it = statements_.find(text); it != statements_.end()) {
    stmt = it->second.get();
  } else {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                      &raw, &tail);
    SqliteStatement prepared(raw);
    if (rc != SQLITE_OK) return failure(rc, "prepare");
    // Text with only blanks or comments compiles without error but yields no statement.
    if (!prepared) return make_error(ErrorCode::internal, "empty SQL statement");
    // SQLite compiles the first statement and points tail at the rest. "SELECT 1; " passes;
    // "SELECT 1; SELECT 2" is refused, and so is a comment after the semicolon.
    if (tail && *tail != '\0' && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
      return make_error(ErrorCode::internal, "one statement per call");
    }
    stmt = prepared.get();
    statements_.emplace(std::move(text), std::move(prepared));
  }
  // The reset has to come before binding, which SQLite rejects on a statement that is still
  // running. It leaves old values in place, so they are cleared separately.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  // This is the highest parameter number, so a statement using only ?2 expects two values.
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != static_cast<int>(params.size())) {
    return make_error(ErrorCode::internal, "statement takes " + std::to_string(expected) + " parameters, got " +
                                               std::to_string(params.size()));
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (const int rc = bind_value(stmt, static_cast<int>(i + 1), params[i]); rc != SQLITE_OK) {
      return failure(rc, "bind");
    }
  }
  return stmt;
}

Result<std::vector<Row>> SqliteConnection::run(std::string_view sql, const Params& params, std::int64_t* changes) {
  auto prepared = prepare(sql, params);
  if (!prepared) return prepared.take_error();
  sqlite3_stmt* stmt = *prepared;
  std::vector<Row> rows;
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      Row row;
      const int n = sqlite3_column_count(stmt);
      row.cols.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) row.cols.push_back(column_value(stmt, i));
      rows.push_back(std::move(row));
    } else if (rc == SQLITE_DONE) {
      break;
    } else {
      // The error is built before the reset, while the handle still describes this step.
      Error error = failure(rc, "step");
      sqlite3_reset(stmt);
      return error;
    }
  }
  if (changes) *changes = sqlite3_changes64(db_.get());
  sqlite3_reset(stmt);
  return rows;
}

// Rows are visited while the statement is still running, so an error can be returned after some
// have been visited. The visitor must not run the same SQL on this connection: that would reset
// the statement being walked.
Status SqliteConnection::run_each(std::string_view sql, const Params& params, const RowVisitor& visit) {
  auto prepared = prepare(sql, params);
  if (!prepared) return prepared.take_error();
  sqlite3_stmt* stmt = *prepared;
  const SqliteRowView row(stmt);
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      try {
        visit(row);
      } catch (...) {
        sqlite3_reset(stmt);  // the statement's read snapshot ends with it
        throw;
      }
    } else if (rc == SQLITE_DONE) {
      break;
    } else {
      Error error = failure(rc, "step");
      sqlite3_reset(stmt);
      return error;
    }
  }
  sqlite3_reset(stmt);
  return ok_status();
}

}  // namespace tessaly::store
