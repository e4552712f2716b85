#pragma once
// The repository layer's only view of a database. SQL is written once with $1-style parameters; each dialect
// adapts it (SQLite rewrites $N to ?N). Nothing from outside is ever pasted into SQL text.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/result.hpp"

namespace tessaly::store {

using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using Params = std::vector<Value>;

// A parameter that is NULL when v holds nothing.
inline Value opt_value(const std::optional<std::string>& v) { return v ? Value{*v} : Value{nullptr}; }
inline Value opt_value(const std::optional<std::int64_t>& v) { return v ? Value{*v} : Value{nullptr}; }

struct Row {
  std::vector<Value> cols;

  bool is_null(std::size_t i) const { return std::holds_alternative<std::nullptr_t>(cols.at(i)); }
  std::int64_t int_at(std::size_t i) const;                  // 0 for null
  double real_at(std::size_t i) const;                       // 0 for null; converts integers
  std::string text_at(std::size_t i) const;                  // "" for null
  std::optional<std::string> opt_text(std::size_t i) const;  // nullopt for null
  std::optional<std::int64_t> opt_int(std::size_t i) const;  // nullopt for null
};

// One row of a result while it is being read: its texts point into the driver's buffers and are valid only
// until the next row. Reading it copies nothing, for answers written straight from the rows.
class RowView {
 public:
  virtual bool is_null(std::size_t i) const = 0;
  virtual std::int64_t int_at(std::size_t i) const = 0;       // 0 for null
  virtual double real_at(std::size_t i) const = 0;            // 0 for null
  virtual std::string_view text_at(std::size_t i) const = 0;  // "" for null
  std::optional<std::int64_t> opt_int(std::size_t i) const {
    return is_null(i) ? std::nullopt : std::optional<std::int64_t>(int_at(i));
  }
  std::optional<std::string_view> opt_text(std::size_t i) const {
    return is_null(i) ? std::nullopt : std::optional<std::string_view>(text_at(i));
  }

 protected:
  ~RowView() = default;
};

using RowVisitor = std::function<void(const RowView&)>;

// A row already read, seen as a RowView (its texts stay where the row keeps them).
class StoredRowView final : public RowView {
 public:
  explicit StoredRowView(const Row& row) : row_(row) {}
  bool is_null(std::size_t i) const override { return row_.is_null(i); }
  std::int64_t int_at(std::size_t i) const override { return row_.int_at(i); }
  double real_at(std::size_t i) const override { return row_.real_at(i); }
  std::string_view text_at(std::size_t i) const override {
    const auto* text = std::get_if<std::string>(&row_.cols.at(i));
    return text ? std::string_view(*text) : std::string_view();
  }

 private:
  const Row& row_;
};

// One connection, used by one thread at a time.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual Result<std::vector<Row>> query(std::string_view sql, const Params& params = {}) = 0;
  // Runs a query and hands each row to visit as it is read; visit must not use the connection.
  virtual Status each_row(std::string_view sql, const Params& params, const RowVisitor& visit) = 0;
  // Returns the number of rows changed.
  virtual Result<std::int64_t> execute(std::string_view sql, const Params& params = {}) = 0;
  // Runs an INSERT ... RETURNING id and gives the id.
  virtual Result<std::int64_t> insert(std::string_view sql, const Params& params = {}) = 0;
};

class Database {
 public:
  virtual ~Database() = default;
  // Runs fn inside one transaction on a connection of its own: committed when fn returns ok, rolled back
  // otherwise (fn's error is returned). Safe to call from many threads at once.
  virtual Status transact(const std::function<Status(Connection&)>& fn) = 0;
  // Like transact, for fn that only reads: a consistent snapshot that takes no write lock, so reads run side by
  // side. A write inside fn fails (or, on SQLite, waits for the lock and is retried).
  virtual Status read(const std::function<Status(Connection&)>& fn) { return transact(fn); }
  // For fn that runs exactly one statement, which only reads: that statement is its own snapshot, so no
  // transaction is opened around it (one trip to the server where BEGIN and COMMIT would make three).
  virtual Status read_one(const std::function<Status(Connection&)>& fn) { return read(fn); }
  virtual std::string_view dialect() const = 0;  // "sqlite" or "postgresql"
};

// Opens "sqlite:PATH" (":memory:" allowed for fuzzing) or "postgresql://..." (also "postgres://");
// applies the numbered migrations that are not yet recorded, each in its own transaction.
Result<std::unique_ptr<Database>> open_database(const std::string& url);

}  // namespace tessaly::store
