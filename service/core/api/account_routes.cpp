/*
 * Serves the account endpoints: each handler turns a request into one call on Accounts and its
 * result into JSON. Handlers with a body read all their fields first and then call finish(), so
 * field errors end the request before Accounts is reached. Errors travel back as a Result through
 * take_error(). One Accounts object, made at registration, is shared by all the routes.
 */
#include <boost/json.hpp>
#include <memory>

#include "api/account_input.hpp"
#include "api/body_reader.hpp"
#include "api/deps.hpp"
#include "api/responses.hpp"
#include "api/route_helpers.hpp"
#include "auth/accounts.hpp"

namespace tessaly::api {
namespace {

namespace json = boost::json;
using auth::Accounts;

constexpr std::size_t kMaxNicknameLength = 50;

// The "nickname" key is present even without a value, as null, so clients can rely on it.
json::object user_json(const auth::User& user) {
  json::object o{{"id", user.id}, {"email", user.email}};
  if (user.nickname)
    o["nickname"] = *user.nickname;
  else
    o["nickname"] = nullptr;
  return o;
}

// Common ending of registration and both logins: the error passes through unchanged, success gives
// the token and the user.
Result<http::Response> auth_answer(Result<auth::AuthResult> result) {
  if (!result) return result.take_error();
  return json_ok(json::object{{"token", result->token}, {"user", user_json(result->user)}});
}

Result<http::Response> send_code(Accounts& accounts, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  const std::string email = read_email(*body);
  const auto purpose = body->one_of<auth::CodePurpose>("purpose");
  if (auto st = body->finish(); !st) return st.take_error();
  auto sent = accounts.send_code(email, purpose, ctx.now);
  if (!sent) return sent.take_error();
  json::object answer;
  // Two layers: the Result says whether the call worked, the optional inside it whether there is a
  // code to hand back. Without one the answer is an empty object.
  if (*sent) answer["dev_code"] = **sent;
  return json_ok(std::move(answer));
}

Result<http::Response> register_account(Accounts& accounts, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  const std::string email = read_email(*body);
  const std::string code = read_code(*body);
  const std::string password = read_new_password(*body);
  const auto nickname = body->optional_string("nickname", kMaxNicknameLength);
  if (auto st = body->finish(); !st) return st.take_error();
  // Checked after finish() so that a malformed code gets the invalid-code error and not a field
  // error. It also means Accounts is only ever given six digits from here.
  if (!is_code_form(code)) return auth::invalid_code_error();
  return auth_answer(accounts.register_account(email, code, password, nickname, ctx.now));
}

Result<http::Response> login(Accounts& accounts, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  const std::string email = read_email(*body);
  // Read raw, without the rules for new passwords: a password that breaks them is simply compared
  // by login() and gets its answer, not a hint about form.
  const std::string password = body->raw_text("password");
  if (auto st = body->finish(); !st) return st.take_error();
  return auth_answer(accounts.login(email, password, ctx.now));
}

Result<http::Response> login_with_code(Accounts& accounts, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  const std::string email = read_email(*body);
  const std::string code = read_code(*body);
  if (auto st = body->finish(); !st) return st.take_error();
  if (!is_code_form(code)) return auth::invalid_code_error();
  return auth_answer(accounts.login_with_code(email, code, ctx.now));
}

Result<http::Response> reset_password(Accounts& accounts, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  const std::string email = read_email(*body);
  const std::string code = read_code(*body);
  const std::string password = read_new_password(*body);
  if (auto st = body->finish(); !st) return st.take_error();
  if (!is_code_form(code)) return auth::invalid_code_error();
  // Success returns an empty object and no token, so the client has to log in afterwards with the
  // new password.
  if (auto st = accounts.reset_password(email, code, password, ctx.now); !st) return st.take_error();
  return json_ok(json::object{});
}

Result<http::Response> get_me(Accounts& accounts, RequestContext& ctx) {
  auto user = accounts.me(ctx.user_id);
  if (!user) return user.take_error();
  return json_ok(user_json(*user));
}

Result<http::Response> update_me(Accounts& accounts, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  // An empty optional does not tell a field left out from one sent without a value, so presence is
  // noted separately. Without the key nothing is updated and the current user is returned.
  const bool given = body->has("nickname");
  const auto nickname = body->optional_string("nickname", kMaxNicknameLength);
  if (auto st = body->finish(); !st) return st.take_error();
  auto user = given ? accounts.update_nickname(ctx.user_id, nickname) : accounts.me(ctx.user_id);
  if (!user) return user.take_error();
  return json_ok(user_json(*user));
}

}  // namespace

// The Signed handlers take the account from ctx.user_id, the Public ones from the email in the
// body. A new handler that reads ctx.user_id belongs under Access::Signed.
void register_account_routes(Router& router, Deps& deps) {
  const auto bind = binder(std::make_shared<Accounts>(deps.db, deps.config));
  router.add("POST", "/api/auth/email-code", Access::Public, bind(send_code));
  router.add("POST", "/api/auth/register", Access::Public, bind(register_account));
  router.add("POST", "/api/auth/login", Access::Public, bind(login));
  router.add("POST", "/api/auth/login-code", Access::Public, bind(login_with_code));
  router.add("POST", "/api/auth/reset-password", Access::Public, bind(reset_password));
  router.add("GET", "/api/auth/me", Access::Signed, bind(get_me));
  router.add("PATCH", "/api/auth/me", Access::Signed, bind(update_me));
}

}  // namespace tessaly::api
