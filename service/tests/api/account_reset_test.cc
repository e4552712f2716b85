// Password reset: the new password works, the old one and every session end; a refused reset changes nothing.
#include "account_helpers.hpp"

namespace tessaly::testing {
namespace {

TEST(AccountReset, NewPasswordWorksAndEverySessionEnds) {
  ServerProcess server;
  const std::string first = sign_up(server, "nia@example.com");
  const std::string second =
      token_of(server.post("/api/auth/login", json::object{{"email", "nia@example.com"}, {"password", "secret123"}}));
  ASSERT_FALSE(second.empty());

  const std::string code = dev_code(server, "nia@example.com", "reset");
  const HttpReply reset =
      server.post("/api/auth/reset-password",
                  json::object{{"email", "NIA@example.com "}, {"code", code}, {"password", "fresh-pass9"}});
  ASSERT_EQ(reset.status, 200) << reset.body;
  EXPECT_TRUE(reset.json().is_object());

  for (const std::string& token : {first, second}) {
    const HttpReply me = server.get("/api/auth/me", token);
    EXPECT_EQ(me.status, 401);
    EXPECT_EQ(detail_of(me), kUnauthorized);
  }
  EXPECT_EQ(
      server.post("/api/auth/login", json::object{{"email", "nia@example.com"}, {"password", "secret123"}}).status,
      401);
  EXPECT_EQ(
      server.post("/api/auth/login", json::object{{"email", "nia@example.com"}, {"password", "fresh-pass9"}}).status,
      200);
  // The reset code is spent.
  EXPECT_EQ(server
                .post("/api/auth/reset-password",
                      json::object{{"email", "nia@example.com"}, {"code", code}, {"password", "third-pass9"}})
                .status,
            401);
}

TEST(AccountReset, RefusedResetsLeaveCodeSessionsAndPasswordAlone) {
  ServerProcess server;
  const std::string token = sign_up(server, "oli@example.com");
  const std::string code = dev_code(server, "oli@example.com", "reset");
  struct Case {
    const char* password;
    const char* code;  // nullptr: the right one
    int status;
  };
  const Case cases[] = {
      {"short1", nullptr, 422},       // too short
      {"onlyletters", nullptr, 422},  // no digit
      {"1234567890", nullptr, 422},   // no letter
      {"good-pass1", "999999", 401},  // wrong code (one try spent, four left)
  };
  for (const auto& c : cases) {
    const std::string use = c.code ? std::string(c.code) == code ? "999998" : c.code : code;
    const HttpReply r =
        server.post("/api/auth/reset-password",
                    json::object{{"email", "oli@example.com"}, {"code", use}, {"password", c.password}});
    EXPECT_EQ(r.status, c.status) << c.password << ": " << r.body;
    if (c.status == 422) {
      EXPECT_EQ(fields_of(r), std::vector<std::string>{"password"});
    }
  }
  EXPECT_EQ(server.get("/api/auth/me", token).status, 200);
  const HttpReply ok =
      server.post("/api/auth/reset-password",
                  json::object{{"email", "oli@example.com"}, {"code", code}, {"password", "good-pass1"}});
  EXPECT_EQ(ok.status, 200) << ok.body;
}

TEST(AccountReset, UnknownAddressesGetTheCodeRefusal) {
  ServerProcess server;
  const HttpReply r =
      server.post("/api/auth/reset-password",
                  json::object{{"email", "pam@example.com"}, {"code", "123456"}, {"password", "good-pass1"}});
  EXPECT_EQ(r.status, 401);
  EXPECT_EQ(detail_of(r), kBadCode);
}

}  // namespace
}  // namespace tessaly::testing
