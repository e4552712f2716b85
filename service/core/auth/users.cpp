#include "auth/users.hpp"

namespace tessaly::auth {
namespace {

store::Value nullable(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

User user_from(const store::Row& row) { return User{row.int_at(0), row.text_at(1), row.opt_text(2)}; }

}  // namespace

Result<std::optional<UserWithPassword>> find_user_by_email(store::Connection& conn, const std::string& email) {
  auto rows = conn.query("SELECT id, email, nickname, password_hash FROM users WHERE email = $1", {email});
  if (!rows) return rows.take_error();
  if (rows->empty()) return std::optional<UserWithPassword>();
  const auto& row = rows->front();
  return std::optional<UserWithPassword>(UserWithPassword{user_from(row), row.text_at(3)});
}

Result<std::optional<User>> find_user(store::Connection& conn, std::int64_t id) {
  auto rows = conn.query("SELECT id, email, nickname FROM users WHERE id = $1", {id});
  if (!rows) return rows.take_error();
  if (rows->empty()) return std::optional<User>();
  return std::optional<User>(user_from(rows->front()));
}

Result<User> insert_user(store::Connection& conn, const std::string& email, const std::string& password_hash,
                         const std::optional<std::string>& nickname, std::int64_t now_ms) {
  auto id =
      conn.insert("INSERT INTO users (email, password_hash, nickname, created_at) VALUES ($1, $2, $3, $4) RETURNING id",
                  {email, password_hash, nullable(nickname), now_ms});
  if (!id) return id.take_error();
  return User{*id, email, nickname};
}

Status set_password_hash(store::Connection& conn, std::int64_t user_id, const std::string& password_hash) {
  auto r = conn.execute("UPDATE users SET password_hash = $1 WHERE id = $2", {password_hash, user_id});
  if (!r) return r.take_error();
  return ok_status();
}

Status set_nickname(store::Connection& conn, std::int64_t user_id, const std::optional<std::string>& nickname) {
  auto r = conn.execute("UPDATE users SET nickname = $1 WHERE id = $2", {nullable(nickname), user_id});
  if (!r) return r.take_error();
  return ok_status();
}

}  // namespace tessaly::auth
