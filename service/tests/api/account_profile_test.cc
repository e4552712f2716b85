// The signed-in account: the 401 road on every signed call, and the nickname.
#include "account_helpers.hpp"

namespace tessaly::testing {
namespace {

TEST(AccountProfile, SignedCallsRefuseMissingUnknownOrMalformedTokens) {
  ServerProcess server;
  const std::string token = sign_up(server, "quin@example.com");
  struct Case {
    const char* label;
    http::Headers headers;
  };
  const Case cases[] = {
      {"no header", {}},
      {"unknown token", {{"Authorization", "Bearer AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}}},
      {"other scheme", {{"Authorization", "Basic " + token}}},
      {"empty bearer", {{"Authorization", "Bearer "}}},
      {"token with a tail", {{"Authorization", "Bearer " + token + "x"}}},
      {"huge token", {{"Authorization", "Bearer " + std::string(4000, 'a')}}},
  };
  for (const auto& c : cases) {
    for (const char* method : {"GET", "PATCH"}) {
      const HttpReply r = server.request(method, "/api/auth/me",
                                         method == std::string("PATCH") ? R"({"nickname":"x"})" : "", c.headers);
      EXPECT_EQ(r.status, 401) << c.label << " " << method << ": " << r.body;
      EXPECT_EQ(detail_of(r), kUnauthorized) << c.label;
    }
  }
  // Nothing was changed by the refused PATCHes.
  const HttpReply me = server.get("/api/auth/me", token);
  ASSERT_EQ(me.status, 200);
  EXPECT_TRUE(me.json().at("nickname").is_null());
}

TEST(AccountProfile, NicknameIsTrimmedBlankMeansNoneAndLengthIsLimited) {
  ServerProcess server;
  const std::string token = sign_up(server, "rui@example.com");
  const std::string fifty(50, 'n');
  struct Case {
    json::value nickname;
    int status;
    json::value expected;  // the nickname after the call
  };
  const Case cases[] = {
      {"  小明  ", 200, "小明"},
      {json::value(fifty), 200, json::value(fifty)},
      {json::value(fifty + "n"), 422, json::value(fifty)},
      {"\xe3\x80\x80\xe3\x80\x80", 200, nullptr},  // ideographic spaces only
      {"Rui", 200, "Rui"},
      {42, 422, "Rui"},
      {nullptr, 200, nullptr},
  };
  for (const auto& c : cases) {
    const HttpReply r = server.patch("/api/auth/me", json::object{{"nickname", c.nickname}}, token);
    EXPECT_EQ(r.status, c.status) << json::serialize(c.nickname) << ": " << r.body;
    if (c.status == 200) {
      EXPECT_EQ(r.json().at("nickname"), c.expected);
      EXPECT_EQ(r.json().at("email"), "rui@example.com");
    } else {
      EXPECT_EQ(fields_of(r), std::vector<std::string>{"nickname"});
    }
    EXPECT_EQ(server.get("/api/auth/me", token).json().at("nickname"), c.expected) << json::serialize(c.nickname);
  }
  // A PATCH without the field changes nothing.
  ASSERT_EQ(server.patch("/api/auth/me", json::object{{"nickname", "Kept"}}, token).status, 200);
  const HttpReply untouched = server.patch("/api/auth/me", json::object{}, token);
  EXPECT_EQ(untouched.status, 200);
  EXPECT_EQ(untouched.json().at("nickname"), "Kept");
}

TEST(AccountProfile, HealthAnswersWithoutSignIn) {
  ServerProcess server;
  const HttpReply r = server.get("/api/health");
  ASSERT_EQ(r.status, 200);
  EXPECT_TRUE(r.json().at("version").is_string());
  EXPECT_FALSE(r.json().at("version").as_string().empty());
}

}  // namespace
}  // namespace tessaly::testing
