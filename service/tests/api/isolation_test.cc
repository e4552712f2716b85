// Another account's meetings and tasks do not exist for a caller: every call with their ids answers 404
// and changes nothing.
#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

// Two accounts live in the same service, and one calls everything with the other's ids; the
// remaining tests use ids that name nothing and calls without a token. The main test records the
// owner's history first, sends the calls, then looks at both accounts, since a 404 alone would not
// show that nothing was written.
class Isolation : public DomainTest {};

TEST_F(Isolation, OtherAccountsIdsAreNotFoundEverywhere) {
  // Fixture helpers fall back to token_, so the owner is the default here and the second account's
  // token must be passed explicitly.
  const std::string owner = token_;
  const auto meeting = parsed_meeting();
  const auto task = meeting_tasks(meeting)[0].at("id").as_int64();
  // Kept as the raw body, so that any entry added or altered by the calls below shows as a
  // difference.
  const auto history_before = server().get(path(meeting, "/history"), owner).body;
  const std::string intruder = new_account();
  // The second account needs a task of its own for the merge cases, and its own data makes the
  // totals below more than a check for zero.
  const auto own_meeting = parsed_meeting(kMinutes, intruder);
  const auto own_task = items(path(own_meeting, "/tasks"), intruder)[0].at("id").as_int64();

  const json::object text{{"text", kMinutes}, {"base_date", "2026-12-20"}};
  // Filled in completely, so that the answer turns on the meeting's owner and not on a missing
  // field. The offsets count characters: 0 to 2 covers 张三, which is six bytes in UTF-8.
  const json::object adopt{{"text", kMinutes},         {"title", "偷偷加一条"},    {"priority", "low"},
                           {"confidence", 0.5},        {"evidence_quote", "张三"}, {"evidence_start_offset", 0},
                           {"evidence_end_offset", 2}, {"due_date", nullptr},      {"due_granularity", "unknown"}};
  // A null body means that none is sent, which differs from an empty object.
  struct Case {
    const char* method;
    std::string target;
    json::value body;
  };
  // Merge appears in both directions: a foreign task in the path, and a foreign target named in
  // the body of a call on the caller's own task.
  const Case cases[] = {
      {"GET", path(meeting), nullptr},
      {"DELETE", path(meeting), nullptr},
      {"GET", path(meeting, "/segments"), nullptr},
      {"GET", path(meeting, "/tasks"), nullptr},
      {"GET", path(meeting, "/evidence"), nullptr},
      {"GET", path(meeting, "/history"), nullptr},
      {"POST", path(meeting, "/parse"), text},
      {"POST", path(meeting, "/reparse"), json::object{{"text", kMinutes}, {"start_offset", 0}, {"end_offset", 5}}},
      {"POST", path(meeting, "/tasks"), adopt},
      {"POST", path(meeting, "/reparse-all/preview"), json::object{}},
      {"POST", path(meeting, "/reparse-all"), json::object{{"text", kMinutes}, {"confirm", true}}},
      {"PATCH", task_path(task), json::object{{"title", "改掉"}}},
      {"DELETE", task_path(task), nullptr},
      {"POST", task_path(task, "/confirm"), json::object{}},
      {"POST", task_path(task, "/reject"), json::object{}},
      {"POST", task_path(task, "/merge"), json::object{{"target_task_id", own_task}}},
      {"POST", task_path(own_task, "/merge"), json::object{{"target_task_id", task}}},
      {"GET", task_path(task, "/evidence"), nullptr},
      {"POST", task_path(task, "/undo"), json::object{}},
  };
  for (const auto& c : cases) {
    // An empty object still serializes to "{}" and gets a content type; only null leaves both out.
    const std::string body = c.body.is_null() ? std::string() : json::serialize(c.body);
    http::Headers headers{{"Authorization", "Bearer " + intruder}};
    if (!body.empty()) headers.emplace_back("Content-Type", "application/json");
    auto reply = server().request(c.method, c.target, body, headers);
    EXPECT_EQ(reply.status, 404) << c.method << " " << c.target << " " << reply.body;
    // The code must match as well, so that a foreign id reads the same as an unknown one.
    EXPECT_EQ(error_code(reply), "not_found") << c.method << " " << c.target;
  }

  // The total equals the tasks of the caller's own meeting, so nothing was adopted from the other
  // account and the caller's own task was not merged away.
  EXPECT_EQ(server().get("/api/tasks", intruder).json().at("total").as_int64(),
            static_cast<std::int64_t>(items(path(own_meeting, "/tasks"), intruder).size()));
  EXPECT_EQ(server().get("/api/stats", intruder).json().at("meeting_total"), 1);
  EXPECT_EQ(items("/api/meetings", intruder).size(), 1u);
  // The owner's data is untouched.
  EXPECT_EQ(server().get(path(meeting), owner).status, 200);
  EXPECT_EQ(server().get(path(meeting, "/history"), owner).body, history_before);
  // Still exactly one piece of evidence, so neither merge direction moved it and no re-parse
  // dropped it.
  EXPECT_EQ(items(task_path(task, "/evidence"), owner).size(), 1u);
}

TEST_F(Isolation, UnknownAndMalformedIdsAreNotFound) {
  // Malformed ids answer 404 like unknown ones, not 422. 1e3 must not be read as 1 or 1000, and
  // the last id exceeds the largest 64-bit signed integer, 9223372036854775807.
  for (auto target : {"/api/meetings/999999", "/api/meetings/0", "/api/meetings/-1", "/api/meetings/abc",
                      "/api/meetings/1e3", "/api/tasks/999999/evidence", "/api/meetings/99999999999999999999"}) {
    EXPECT_EQ(server().get(target, token_).status, 404) << target;
  }
  // An unknown task is 404; 409 is kept for a task that exists but has no change left to undo.
  EXPECT_EQ(server().post("/api/tasks/999999/undo", json::object{}, token_).status, 404);
}

TEST_F(Isolation, SignedOutCallsAreRefused) {
  for (auto target : {"/api/meetings", "/api/tasks", "/api/stats"}) {
    EXPECT_EQ(server().get(target).status, 401) << target;
  }
}

}  // namespace
}  // namespace tessaly::testing
