#pragma once
// Names whose rows a thread's write transactions touch: one account, or one e-mail address before there is
// an account. Where several instances share a database, writes of one scope take turns (an advisory lock taken
// before the transaction begins), so they never fail each other with serialization errors or deadlocks.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaly::store {

class WriteScope {
 public:
  explicit WriteScope(std::int64_t key);
  ~WriteScope();
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;

  // The innermost scope of this thread, if any.
  static std::optional<std::int64_t> current();

 private:
  std::optional<std::int64_t> previous_;
};

// Account scopes are the (positive) user ids; an address maps to a negative key.
inline std::int64_t account_scope_key(std::int64_t user_id) { return user_id; }
std::int64_t address_scope_key(std::string_view email);

}  // namespace tessaly::store
