#pragma once
// The users table. Addresses arrive here already trimmed and lower-cased.
#include <cstdint>
#include <optional>
#include <string>

#include "store/database.hpp"

namespace tessaly::auth {

struct User {
  std::int64_t id = 0;
  std::string email;
  std::optional<std::string> nickname;
};

struct UserWithPassword {
  User user;
  std::string password_hash;
};

Result<std::optional<UserWithPassword>> find_user_by_email(store::Connection& conn, const std::string& email);
Result<std::optional<User>> find_user(store::Connection& conn, std::int64_t id);
Result<User> insert_user(store::Connection& conn, const std::string& email, const std::string& password_hash,
                         const std::optional<std::string>& nickname, std::int64_t now_ms);
Status set_password_hash(store::Connection& conn, std::int64_t user_id, const std::string& password_hash);
Status set_nickname(store::Connection& conn, std::int64_t user_id, const std::optional<std::string>& nickname);

}  // namespace tessaly::auth
