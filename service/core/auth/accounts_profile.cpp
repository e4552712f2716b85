#include "auth/accounts.hpp"

namespace tessaly::auth {

Result<User> Accounts::me(std::int64_t user_id) {
  std::optional<User> user;
  auto st = db_.transact([&](store::Connection& conn) -> Status {
    auto found = find_user(conn, user_id);
    if (!found) return found.take_error();
    user = std::move(*found);
    return ok_status();
  });
  if (!st) return st.take_error();
  if (!user) return make_error(ErrorCode::unauthorized, "登录已失效，请重新登录");
  return std::move(*user);
}

Result<User> Accounts::update_nickname(std::int64_t user_id, const std::optional<std::string>& nickname) {
  std::optional<User> user;
  auto st = db_.transact([&](store::Connection& conn) -> Status {
    if (auto s = set_nickname(conn, user_id, nickname); !s) return s;
    auto found = find_user(conn, user_id);
    if (!found) return found.take_error();
    user = std::move(*found);
    return ok_status();
  });
  if (!st) return st.take_error();
  if (!user) return make_error(ErrorCode::unauthorized, "登录已失效，请重新登录");
  return std::move(*user);
}

}  // namespace tessaly::auth
