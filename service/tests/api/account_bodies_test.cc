// Malformed and mistyped bodies on the sign-in calls: 400 or 422 with the fields named, never a 500, and
// nothing changes.
#include "account_helpers.hpp"

namespace tessaly::testing {
namespace {

TEST(AccountBodies, RefusalsNameTheProblem) {
  ServerProcess server;
  sign_up(server, "sam@example.com");
  struct Case {
    const char* path;
    std::string body;
    int status;
    std::vector<std::string> fields;  // for 422
  };
  const std::vector<Case> cases = {
      {"/api/auth/email-code", "not json", 400, {}},
      {"/api/auth/email-code", "[1,2]", 400, {}},
      {"/api/auth/email-code", "\"sam@example.com\"", 400, {}},
      {"/api/auth/email-code", "{\"email\": \"s\xff@example.com\", \"purpose\": \"login\"}", 400, {}},
      {"/api/auth/email-code", "{\"email\": \"sam@example.com\"", 400, {}},
      {"/api/auth/email-code", "", 400, {}},  // an empty body is no JSON object
      {"/api/auth/email-code", "{}", 422, {"email", "purpose"}},
      {"/api/auth/email-code", R"({"email": "sam@example.com", "purpose": "delete"})", 422, {"purpose"}},
      {"/api/auth/email-code", R"({"email": "sam@example.com", "purpose": 1})", 422, {"purpose"}},
      {"/api/auth/email-code", R"({"email": ["sam@example.com"], "purpose": "login"})", 422, {"email"}},
      {"/api/auth/email-code", R"({"email": "sam@example", "purpose": "login"})", 422, {"email"}},
      {"/api/auth/email-code", R"({"email": "sam @example.com", "purpose": "login"})", 422, {"email"}},
      {"/api/auth/email-code", R"({"email": "sam@@example.com", "purpose": "login"})", 422, {"email"}},
      {"/api/auth/email-code", R"({"email": "@example.com", "purpose": "login"})", 422, {"email"}},
      {"/api/auth/email-code", R"({"email": "sam@example.", "purpose": "login"})", 422, {"email"}},
      {"/api/auth/register", R"({"email": "new@example.com", "code": 123456, "password": "secret123"})", 422, {"code"}},
      {"/api/auth/register",
       R"({"email": "new@example.com", "code": "123456", "password": "short1"})",
       422,
       {"password"}},
      {"/api/auth/register",
       R"({"email": "new@example.com", "code": "123456", "password": 12345678})",
       422,
       {"password"}},
      {"/api/auth/register",
       R"({"email": "new@example.com", "code": "123456", "password": "secret123", "nickname": 5})",
       422,
       {"nickname"}},
      {"/api/auth/register",
       R"({"email": "new@example.com", "code": "123456", "password": "secret123", "nickname": ")" +
           std::string(51, 'x') + "\"}",
       422,
       {"nickname"}},
      {"/api/auth/register", R"({})", 422, {"email", "code", "password"}},
      {"/api/auth/login", R"({"email": "sam@example.com"})", 422, {"password"}},
      {"/api/auth/login", R"({"email": "sam@example.com", "password": null})", 422, {"password"}},
      {"/api/auth/login", R"({"email": true, "password": "secret123"})", 422, {"email"}},
      {"/api/auth/login", "{\"email\": \"sam@example.com\", \"password\": \"secret123\"", 400, {}},
      {"/api/auth/login-code", R"({"email": "sam@example.com"})", 422, {"code"}},
      {"/api/auth/login-code", R"({"email": "sam@example.com", "code": {}})", 422, {"code"}},
      {"/api/auth/reset-password", R"({"email": "sam@example.com", "code": "123456"})", 422, {"password"}},
      {"/api/auth/reset-password",
       R"({"email": "sam@example.com", "code": "123456", "password": "abc"})",
       422,
       {"password"}},
  };
  for (const auto& c : cases) {
    const HttpReply r = server.request("POST", c.path, c.body, {{"Content-Type", "application/json"}});
    EXPECT_EQ(r.status, c.status) << c.path << " " << c.body << ": " << r.body;
    EXPECT_EQ(r.header("Content-Type").value_or("").rfind("application/json", 0), 0u) << c.path << " " << c.body;
    if (c.status == 400) {
      EXPECT_EQ(detail_of(r), "bad_request") << c.body;
    }
    if (c.status == 422) {
      EXPECT_EQ(detail_of(r), "validation_error") << c.body;
      EXPECT_EQ(fields_of(r), c.fields) << c.body;
    }
  }
  // None of it created an account or spent the existing one's sign-in.
  EXPECT_EQ(
      server.post("/api/auth/email-code", json::object{{"email", "new@example.com"}, {"purpose", "login"}}).status,
      404);
  EXPECT_EQ(
      server.post("/api/auth/login", json::object{{"email", "sam@example.com"}, {"password", "secret123"}}).status,
      200);
}

TEST(AccountBodies, UnknownCallsAndMethodsUnderTheAuthPath) {
  ServerProcess server;
  EXPECT_EQ(server.get("/api/auth/login").status, 405);
  EXPECT_EQ(server.request("DELETE", "/api/auth/me").status, 405);
  EXPECT_EQ(server.get("/api/auth/nothing").status, 404);
  EXPECT_EQ(detail_of(server.get("/api/auth/nothing")), "not_found");
}

}  // namespace
}  // namespace tessaly::testing
