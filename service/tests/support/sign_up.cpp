/*
 * Registers an account in two posts, where the second needs the dev_code string from the first
 * one's answer and its own answer holds the token to return.
 */
#include <boost/json.hpp>
#include <stdexcept>

#include "server_process.hpp"

namespace tessaly::testing {

std::string sign_up(ServerProcess& server, std::string_view email, std::string_view password) {
  namespace json = boost::json;
  auto code = server.post("/api/auth/email-code", json::object{{"email", email}, {"purpose", "register"}});
  auto code_body = code.json();
  // as_object() throws on another kind of value, hence the check first; if_contains gives nullptr
  // for an absent key.
  const auto* dev_code = code_body.is_object() ? code_body.as_object().if_contains("dev_code") : nullptr;
  // Integer division accepts any 2xx status: 201 / 100 is 2.
  if (code.status / 100 != 2 || dev_code == nullptr || !dev_code->is_string())
    throw std::runtime_error("sign_up: email-code answered " + std::to_string(code.status) + " " + code.body);

  auto reg = server.post(
      "/api/auth/register",
      json::object{{"email", email}, {"code", dev_code->as_string()}, {"password", password}, {"nickname", nullptr}});
  auto body = reg.json();
  const auto* token = body.is_object() ? body.as_object().if_contains("token") : nullptr;
  if (reg.status / 100 != 2 || token == nullptr || !token->is_string())
    throw std::runtime_error("sign_up: register answered " + std::to_string(reg.status) + " " + reg.body);
  return std::string(token->as_string());
}

}  // namespace tessaly::testing
