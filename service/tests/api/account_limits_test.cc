// The guards on codes and passwords: tries per code, resend interval, password sign-in lock-out.
#include "account_helpers.hpp"

namespace tessaly::testing {
namespace {

std::string other_code(const std::string& code, int n) {
  std::string wrong = code;
  wrong[5] = static_cast<char>('0' + (code[5] - '0' + 1 + n) % 10);
  return wrong;
}

// The right code after five wrong ones is refused with its own answer, so the page can offer a new code.
TEST(AccountLimits, FiveWrongTriesUseUpTheCode) {
  struct Case {
    const char* path;
    const char* purpose;
  };
  for (const Case c : {Case{"/api/auth/login-code", "login"}, Case{"/api/auth/reset-password", "reset"}}) {
    ServerProcess server;
    sign_up(server, "gus@example.com");
    const std::string code = dev_code(server, "gus@example.com", c.purpose);
    auto attempt = [&](const std::string& guess) {
      return server.post(c.path,
                         json::object{{"email", "gus@example.com"}, {"code", guess}, {"password", "newpass123"}});
    };
    for (int i = 0; i < 5; ++i) {
      const HttpReply r = attempt(other_code(code, i % 8));
      ASSERT_EQ(r.status, 401) << c.path << ": " << r.body;
      EXPECT_EQ(detail_of(r), kBadCode) << c.path;
    }
    for (const std::string& guess : {code, other_code(code, 0)}) {
      const HttpReply r = attempt(guess);
      EXPECT_EQ(r.status, 401) << c.path << ": the code must be dead after five wrong tries";
      EXPECT_EQ(detail_of(r), "code_used_up") << c.path << ": " << r.body;
      EXPECT_EQ(r.json().at("detail").at("message"), "验证码已失效，请重新获取验证码") << c.path;
    }
  }
}

TEST(AccountLimits, FourWrongTriesStillLeaveTheRightCodeWorking) {
  ServerProcess server;
  sign_up(server, "hal@example.com");
  const std::string code = dev_code(server, "hal@example.com", "login");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(
        server.post("/api/auth/login-code", json::object{{"email", "hal@example.com"}, {"code", other_code(code, i)}})
            .status,
        401);
  }
  EXPECT_EQ(server.post("/api/auth/login-code", json::object{{"email", "hal@example.com"}, {"code", code}}).status,
            200);
}

TEST(AccountLimits, MalformedCodesAreRefusedLikeWrongOnes) {
  ServerProcess server;
  sign_up(server, "ivy@example.com");
  const std::string code = dev_code(server, "ivy@example.com", "login");
  for (const char* bad : {"", "12345", "1234567", "abcdef", " 12 34 ", "１２３４５６"}) {
    const HttpReply r = server.post("/api/auth/login-code", json::object{{"email", "ivy@example.com"}, {"code", bad}});
    EXPECT_EQ(r.status, 401) << bad << ": " << r.body;
    EXPECT_EQ(detail_of(r), kBadCode) << bad;
  }
  // Spaces around the code are trimmed as the page trims them.
  EXPECT_EQ(server.post("/api/auth/login-code", json::object{{"email", "ivy@example.com"}, {"code", " " + code + " "}})
                .status,
            200);
}

TEST(AccountLimits, ASecondCodeWithinAMinuteIsRefusedAndTheFirstStaysValid) {
  ServerProcess server;
  sign_up(server, "jay@example.com");
  const std::string code = dev_code(server, "jay@example.com", "login");
  const HttpReply again =
      server.post("/api/auth/email-code", json::object{{"email", "jay@example.com"}, {"purpose", "login"}});
  EXPECT_EQ(again.status, 429) << again.body;
  EXPECT_EQ(detail_of(again), "too_many_requests");
  EXPECT_EQ(server.post("/api/auth/login-code", json::object{{"email", "jay@example.com"}, {"code", code}}).status,
            200);
}

TEST(AccountLimits, TenFailedPasswordsLockTheAddress) {
  ServerProcess server;
  sign_up(server, "kim@example.com");
  sign_up(server, "lee@example.com");
  for (int i = 0; i < 10; ++i) {
    const HttpReply r =
        server.post("/api/auth/login", json::object{{"email", "kim@example.com"}, {"password", "wrong-pass1"}});
    ASSERT_EQ(r.status, 401) << "attempt " << i << ": " << r.body;
  }
  const HttpReply locked =
      server.post("/api/auth/login", json::object{{"email", "kim@example.com"}, {"password", "secret123"}});
  EXPECT_EQ(locked.status, 429) << locked.body;
  EXPECT_EQ(detail_of(locked), "too_many_requests");
  // The counters are kept in the database: a restart does not lift the lock.
  server.restart();
  EXPECT_EQ(
      server.post("/api/auth/login", json::object{{"email", "kim@example.com"}, {"password", "secret123"}}).status,
      429);
  // Other addresses are not affected, nor the code sign-in of the locked one.
  EXPECT_EQ(
      server.post("/api/auth/login", json::object{{"email", "lee@example.com"}, {"password", "secret123"}}).status,
      200);
  const std::string code = dev_code(server, "kim@example.com", "login");
  EXPECT_EQ(server.post("/api/auth/login-code", json::object{{"email", "kim@example.com"}, {"code", code}}).status,
            200);
}

TEST(AccountLimits, ASuccessfulSignInClearsEarlierFailures) {
  ServerProcess server;
  sign_up(server, "max@example.com");
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(
          server.post("/api/auth/login", json::object{{"email", "max@example.com"}, {"password", "nope12345"}}).status,
          401);
    }
    EXPECT_EQ(
        server.post("/api/auth/login", json::object{{"email", "max@example.com"}, {"password", "secret123"}}).status,
        200)
        << "round " << round;
  }
}

}  // namespace
}  // namespace tessaly::testing
