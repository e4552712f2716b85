// Requests racing for one code or one address: the database decides, exactly one wins.
#include <atomic>
#include <thread>

#include "account_helpers.hpp"

namespace tessaly::testing {
namespace {

constexpr int kRacers = 8;

TEST(AccountRace, OneCodeRegistersOneAccount) {
  ServerProcess server;
  const std::string code = dev_code(server, "xia@example.com", "register");
  std::vector<int> statuses(kRacers, 0);
  std::vector<std::thread> racers;
  for (int i = 0; i < kRacers; ++i) {
    racers.emplace_back([&, i] {
      statuses[i] = server
                        .post("/api/auth/register", json::object{{"email", "xia@example.com"},
                                                                 {"code", code},
                                                                 {"password", "secret12" + std::to_string(i)}})
                        .status;
    });
  }
  for (auto& t : racers) t.join();
  int won = 0;
  for (int s : statuses) {
    if (s == 200)
      ++won;
    else
      EXPECT_TRUE(s == 401 || s == 409) << s;
  }
  EXPECT_EQ(won, 1);
}

TEST(AccountRace, OneLoginCodeSignsInOnce) {
  ServerProcess server;
  sign_up(server, "yan@example.com");
  const std::string code = dev_code(server, "yan@example.com", "login");
  std::atomic<int> won{0};
  std::atomic<int> refused{0};
  std::vector<std::thread> racers;
  for (int i = 0; i < kRacers; ++i) {
    racers.emplace_back([&] {
      const int s =
          server.post("/api/auth/login-code", json::object{{"email", "yan@example.com"}, {"code", code}}).status;
      (s == 200 ? won : refused)++;
    });
  }
  for (auto& t : racers) t.join();
  EXPECT_EQ(won.load(), 1);
  EXPECT_EQ(refused.load(), kRacers - 1);
}

// 199 wrong passwords and the right one at once: the attempts are counted before any password is checked, so
// at most the limit of them is ever checked, and the address stays locked afterwards.
TEST(AccountRace, ParallelSignInsCheckNoMoreThanTheLimit) {
  constexpr int kAttempts = 200, kRight = 100, kLimit = 10;
  ServerProcess server;
  sign_up(server, "ada@example.com");
  std::vector<int> statuses(kAttempts, 0);
  std::atomic<int> ready{0};
  std::vector<std::thread> racers;
  for (int i = 0; i < kAttempts; ++i) {
    racers.emplace_back([&, i] {
      HttpConnection conn(server.port());  // connected before the start, so that all arrive together
      const std::string body = json::serialize(
          json::object{{"email", "ada@example.com"}, {"password", i == kRight ? "secret123" : "wrong-pass1"}});
      ++ready;
      while (ready < kAttempts) std::this_thread::yield();
      statuses[i] = conn.request("POST", "/api/auth/login", body, {{"Content-Type", "application/json"}}).status;
    });
  }
  for (auto& t : racers) t.join();
  int checked = 0;
  for (int i = 0; i < kAttempts; ++i) {
    const int s = statuses[i];
    if (i == kRight) {
      EXPECT_TRUE(s == 200 || s == 429) << s;
      if (s == 200) ++checked;
    } else {
      EXPECT_TRUE(s == 401 || s == 429) << s;
      if (s == 401) ++checked;
    }
  }
  EXPECT_LE(checked, kLimit);
  EXPECT_EQ(
      server.post("/api/auth/login", json::object{{"email", "ada@example.com"}, {"password", "secret123"}}).status,
      429);
}

TEST(AccountBodies, HugeValuesAreRefusedNeverFailed) {
  ServerProcess server;
  sign_up(server, "zed@example.com");
  const std::string token =
      token_of(server.post("/api/auth/login", json::object{{"email", "zed@example.com"}, {"password", "secret123"}}));
  const std::string huge(1 << 20, 'a');
  struct Case {
    const char* method;
    const char* path;
    json::object body;
    int status;
  };
  const Case cases[] = {
      {"POST", "/api/auth/email-code", {{"email", huge + "@example.com"}, {"purpose", "login"}}, 422},
      {"POST", "/api/auth/login", {{"email", "zed@example.com"}, {"password", huge}}, 401},
      {"POST", "/api/auth/register", {{"email", "new@example.com"}, {"code", huge}, {"password", "secret123"}}, 422},
      {"POST", "/api/auth/register", {{"email", "new@example.com"}, {"code", "123456"}, {"password", huge + "1"}}, 422},
      {"POST", "/api/auth/login-code", {{"email", "zed@example.com"}, {"code", 1e308}}, 422},
      {"PATCH", "/api/auth/me", {{"nickname", huge}}, 422},
  };
  for (const auto& c : cases) {
    const HttpReply r = server.request(c.method, c.path, json::serialize(c.body),
                                       {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}});
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << ": " << r.body.substr(0, 200);
  }
  EXPECT_EQ(server.get("/api/auth/me", token).json().at("nickname"), nullptr);
}

}  // namespace
}  // namespace tessaly::testing
