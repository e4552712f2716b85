// Registration and both sign-ins through the real service, with the refusals a person meets on the way.
#include "account_helpers.hpp"

namespace tessaly::testing {
namespace {

TEST(AccountSignIn, RegisterThenSignInByPasswordAndByCode) {
  ServerProcess server;
  const std::string code = dev_code(server, "  Ada@Example.COM ", "register");
  ASSERT_EQ(code.size(), 6u);
  const HttpReply reg = server.post(
      "/api/auth/register",
      json::object{{"email", "ada@example.com"}, {"code", code}, {"password", "secret123"}, {"nickname", "  Ada  "}});
  ASSERT_EQ(reg.status, 200) << reg.body;
  const json::value user = reg.json().at("user");
  EXPECT_GT(user.at("id").as_int64(), 0);
  EXPECT_EQ(user.at("email"), "ada@example.com");
  EXPECT_EQ(user.at("nickname"), "Ada");
  const std::string first = token_of(reg);
  EXPECT_GE(first.size(), 43u);
  EXPECT_EQ(first.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);

  const HttpReply me = server.get("/api/auth/me", first);
  ASSERT_EQ(me.status, 200) << me.body;
  EXPECT_EQ(me.json().at("id"), user.at("id"));

  const HttpReply login =
      server.post("/api/auth/login", json::object{{"email", " ADA@example.com"}, {"password", "secret123"}});
  ASSERT_EQ(login.status, 200) << login.body;
  EXPECT_EQ(login.json().at("user").at("id"), user.at("id"));
  EXPECT_NE(token_of(login), first);

  const std::string login_code = dev_code(server, "ada@example.com", "login");
  const HttpReply by_code =
      server.post("/api/auth/login-code", json::object{{"email", "ada@example.com"}, {"code", login_code}});
  ASSERT_EQ(by_code.status, 200) << by_code.body;
  EXPECT_EQ(server.get("/api/auth/me", token_of(by_code)).status, 200);
  // Every session lives side by side.
  EXPECT_EQ(server.get("/api/auth/me", first).status, 200);

  // A used code does not work twice.
  const HttpReply again =
      server.post("/api/auth/login-code", json::object{{"email", "ada@example.com"}, {"code", login_code}});
  EXPECT_EQ(again.status, 401);
  EXPECT_EQ(detail_of(again), kBadCode);
}

TEST(AccountSignIn, WrongPasswordAndUnknownAddressGetTheSameAnswer) {
  ServerProcess server;
  sign_up(server, "bob@example.com");
  const HttpReply wrong =
      server.post("/api/auth/login", json::object{{"email", "bob@example.com"}, {"password", "secret124"}});
  const HttpReply unknown =
      server.post("/api/auth/login", json::object{{"email", "nobody@example.com"}, {"password", "secret123"}});
  const HttpReply empty = server.post("/api/auth/login", json::object{{"email", "bob@example.com"}, {"password", ""}});
  for (const HttpReply* r : {&wrong, &unknown, &empty}) {
    EXPECT_EQ(r->status, 401) << r->body;
    EXPECT_EQ(detail_of(*r), kBadCredentials);
  }
  EXPECT_EQ(wrong.body, unknown.body);
}

TEST(AccountSignIn, CodesGoOnlyWhereAnAccountIsOrIsNot) {
  ServerProcess server;
  sign_up(server, "carol@example.com");
  struct Case {
    const char* email;
    const char* purpose;
    int status;
    const char* detail;
  };
  const Case cases[] = {
      {"carol@example.com", "register", 409, "email_taken"}, {"CAROL@example.com", "register", 409, "email_taken"},
      {"dave@example.com", "login", 404, "email_not_found"}, {"dave@example.com", "reset", 404, "email_not_found"},
      {"carol@example.com", "login", 200, nullptr},          {"carol@example.com", "reset", 200, nullptr},
  };
  for (const auto& c : cases) {
    const HttpReply r = server.post("/api/auth/email-code", json::object{{"email", c.email}, {"purpose", c.purpose}});
    EXPECT_EQ(r.status, c.status) << c.email << " " << c.purpose << ": " << r.body;
    if (c.detail) {
      EXPECT_EQ(detail_of(r), c.detail) << c.email << " " << c.purpose;
    }
  }
  const HttpReply missing =
      server.post("/api/auth/email-code", json::object{{"email", "dave@example.com"}, {"purpose", "login"}});
  EXPECT_EQ(missing.json().at("detail").at("message"), "该邮箱还没有注册");
}

TEST(AccountSignIn, RegisteringATakenAddressFailsAndKeepsTheFirstAccount) {
  ServerProcess server;
  const std::string code = dev_code(server, "erin@example.com", "register");
  const std::string code_other = code == "000000" ? "111111" : "000000";
  // A wrong code changes nothing and the right one still works afterwards.
  const HttpReply wrong =
      server.post("/api/auth/register",
                  json::object{{"email", "erin@example.com"}, {"code", code_other}, {"password", "secret123"}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(detail_of(wrong), kBadCode);
  const HttpReply ok = server.post(
      "/api/auth/register", json::object{{"email", "erin@example.com"}, {"code", code}, {"password", "secret123"}});
  ASSERT_EQ(ok.status, 200) << ok.body;
  EXPECT_TRUE(ok.json().at("user").at("nickname").is_null());

  const HttpReply twice = server.post(
      "/api/auth/register", json::object{{"email", "erin@example.com"}, {"code", code}, {"password", "other1234"}});
  EXPECT_EQ(twice.status, 409);
  EXPECT_EQ(detail_of(twice), "email_taken");
  EXPECT_EQ(
      server.post("/api/auth/login", json::object{{"email", "erin@example.com"}, {"password", "secret123"}}).status,
      200);
}

TEST(AccountSignIn, AccountsSurviveARestart) {
  ServerProcess server;
  const std::string token = sign_up(server, "fay@example.com");
  server.restart();
  EXPECT_EQ(server.get("/api/auth/me", token).status, 200);
  EXPECT_EQ(
      server.post("/api/auth/login", json::object{{"email", "fay@example.com"}, {"password", "secret123"}}).status,
      200);
}

}  // namespace
}  // namespace tessaly::testing
