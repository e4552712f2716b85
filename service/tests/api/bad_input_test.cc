// Bad bodies and queries on every meeting and task call: a 4xx with an error body, never a 500, and the
// data exactly as it was.
#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

class BadInput : public DomainTest {};

std::string snapshot(ServerProcess& server, const std::string& token, std::int64_t meeting) {
  std::string out;
  for (auto target : {std::string("/api/meetings"), std::string("/api/tasks"), std::string("/api/stats"),
                      "/api/meetings/" + std::to_string(meeting) + "/history?limit=100",
                      "/api/meetings/" + std::to_string(meeting) + "/segments",
                      "/api/meetings/" + std::to_string(meeting) + "/evidence"}) {
    out += server.get(target, token).body;
  }
  return out;
}

TEST_F(BadInput, EveryCallRefusesCleanlyAndChangesNothing) {
  const auto meeting = parsed_meeting();
  const auto tasks = meeting_tasks(meeting);
  ASSERT_GE(tasks.size(), 2u);
  const auto task = tasks[0].at("id").as_int64();
  const std::string before = snapshot(server(), token_, meeting);

  const std::string m = path(meeting), t = task_path(task);
  struct Case {
    const char* method;
    std::string target;
    std::string body;
    int status;
  };
  const std::string bad_utf8 = "{\"title\": \"\xff\xfe\"}";
  const std::string text_field = "\"text\": " + json::serialize(json::value(kMinutes));
  const Case cases[] = {
      {"POST", "/api/meetings", "not json", 400},
      {"POST", "/api/meetings", "[1, 2]", 400},
      {"POST", "/api/meetings", bad_utf8, 400},
      {"POST", "/api/meetings", "{}", 422},
      {"POST", "/api/meetings", R"({"title": ["x"], "source_kind": "text"})", 422},
      {"POST", "/api/meetings", R"({"title": "x", "source_kind": "text", "segment_count": 1e99})", 422},
      {"GET", "/api/meetings?limit=abc", "", 422},
      {"GET", "/api/meetings?offset=-5", "", 422},
      {"GET", m + "/tasks?limit=100000", "", 422},
      {"POST", m + "/parse", "{\"text\": \"\xc3\x28\"}", 400},
      {"POST", m + "/parse", R"({"text": null})", 422},
      {"POST", m + "/parse", "{" + text_field + R"(, "base_date": "2026-02-29"})", 422},
      {"POST", m + "/parse", "{" + text_field + R"(, "base_date": 20261220})", 422},
      {"POST", m + "/reparse", "{" + text_field + R"(, "start_offset": 3})", 422},
      {"POST", m + "/reparse", "{" + text_field + R"(, "start_offset": 10, "end_offset": 2})", 422},
      {"POST", m + "/reparse", "{" + text_field + R"(, "start_offset": 0, "end_offset": 99999999})", 422},
      {"POST", m + "/reparse", "{" + text_field + R"(, "start_offset": 0, "end_offset": 18446744073709551615})", 422},
      {"POST", m + "/tasks", R"({"title": ""})", 422},
      {"POST", m + "/tasks", R"({"title": "x", "evidence_start_offset": -1, "evidence_end_offset": 2})", 422},
      {"POST", m + "/tasks",
       R"({"title": "x", "evidence_start_offset": 5, "evidence_end_offset": 2, "confidence": 0.5})", 422},
      {"POST", m + "/tasks", R"({"title": "x", "evidence_start_offset": 0, "evidence_end_offset": 2, "confidence": 7})",
       422},
      {"POST", m + "/tasks",
       R"({"title": "x", "evidence_start_offset": 0, "evidence_end_offset": 2, "priority": "urgent"})", 422},
      {"POST", m + "/reparse-all", "{" + text_field + "}", 422},
      {"POST", m + "/reparse-all", "{" + text_field + R"(, "confirm": "true"})", 422},
      {"GET", m + "/history?limit=-1", "", 422},
      {"GET", "/api/tasks?status=maybe", "", 422},
      {"GET", "/api/tasks?due_from=2026-04-31", "", 422},
      {"POST", "/api/tasks", "{}", 422},
      {"POST", "/api/tasks", R"({"title": "x", "due_date": "tomorrow"})", 422},
      {"POST", "/api/tasks", R"({"title": "x", "priority": 1})", 422},
      {"POST", "/api/tasks", R"({"title": "x", "assignee_name": {"name": "张三"}})", 422},
      {"POST", "/api/tasks", bad_utf8, 400},
      {"PATCH", t, R"({"title": null})", 422},
      {"PATCH", t, R"({"title": "   "})", 422},
      {"PATCH", t, R"({"status": "archived"})", 422},
      {"PATCH", t, R"({"due_date": "2026-13-01"})", 422},
      {"PATCH", t, R"({"priority": null})", 422},
      {"PATCH", t, R"({"assignee_name": 5, "title": "好的标题"})", 422},
      {"PATCH", t, "[]", 400},
      {"POST", t + "/merge", "{}", 422},
      {"POST", t + "/merge", R"({"target_task_id": -3})", 422},
      {"POST", t + "/merge", R"({"target_task_id": 1.5})", 422},
      {"PUT", t, "{}", 405},
      {"GET", "/api/tasks/abc/evidence", "", 404},
  };
  for (const auto& c : cases) {
    http::Headers headers{{"Authorization", "Bearer " + token_}, {"Content-Type", "application/json"}};
    auto reply = server().request(c.method, c.target, c.body, headers);
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target << " " << c.body << " -> " << reply.body;
    auto v = reply.json();
    EXPECT_TRUE(v.is_object() && v.as_object().contains("detail")) << c.method << " " << c.target;
  }
  // Undo with nothing done refuses too, and none of the above changed anything.
  EXPECT_EQ(server().post(t + "/undo", json::object{}, token_).status, 409);
  EXPECT_EQ(snapshot(server(), token_, meeting), before);
}

}  // namespace
}  // namespace tessaly::testing
