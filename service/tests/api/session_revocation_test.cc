// A session ended through one instance is refused by another instance on the same database on its very next
// request, also on the list calls whose answers that instance remembers.
#include "account_helpers.hpp"

namespace tessaly::testing {
namespace {

TEST(SessionRevocation, EndedThroughOneInstanceIsRefusedByTheOther) {
  ServerProcess first;
  ServerProcess second(ServerOptions{{"--db", first.db_url()}, {}, true});
  const std::string token = sign_up(first, "rae@example.com");
  ASSERT_EQ(second.post("/api/tasks", json::object{{"title", "写周报"}}, token).status, 201);
  const HttpReply meeting = second.post("/api/meetings",
                                        json::object{{"title", "周会"},
                                                     {"meeting_date", "2026-12-18"},
                                                     {"source_kind", "text"},
                                                     {"raw_sha256", std::string(64, 'a')},
                                                     {"raw_chars", 10},
                                                     {"segment_count", 1}},
                                        token);
  ASSERT_EQ(meeting.status, 201) << meeting.body;
  const std::string meeting_tasks = "/api/meetings/" + std::to_string(meeting.json().at("id").as_int64()) + "/tasks";
  const std::vector<std::string> calls = {"/api/tasks?limit=200", "/api/tasks", meeting_tasks, "/api/auth/me"};
  // Twice each, so that the second instance answers the lists from what it remembers.
  for (int round = 0; round < 2; ++round) {
    for (const auto& call : calls) ASSERT_EQ(second.get(call, token).status, 200) << call;
  }

  const std::string code = dev_code(first, "rae@example.com", "reset");
  ASSERT_EQ(first
                .post("/api/auth/reset-password",
                      json::object{{"email", "rae@example.com"}, {"code", code}, {"password", "fresh-pass9"}})
                .status,
            200);

  for (const auto& call : calls) {
    const HttpReply r = second.get(call, token);
    EXPECT_EQ(r.status, 401) << call << ": " << r.body;
    EXPECT_EQ(detail_of(r), kUnauthorized) << call;
  }
  // A new session of the same account reads what the old one saw.
  const std::string fresh =
      token_of(second.post("/api/auth/login", json::object{{"email", "rae@example.com"}, {"password", "fresh-pass9"}}));
  const HttpReply tasks = second.get("/api/tasks?limit=200", fresh);
  ASSERT_EQ(tasks.status, 200);
  EXPECT_EQ(tasks.json().at("total").as_int64(), 1);
}

}  // namespace
}  // namespace tessaly::testing
