// Remembered list answers stay current when another instance on the same database changes the account:
// after each write through the second instance, the first answers exactly what a fresh read gives.
#include <functional>
#include <iterator>

#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

class AnswerCache : public DomainTest {};

TEST_F(AnswerCache, WritesThroughAnotherInstanceShowAtOnce) {
  ServerProcess other(ServerOptions{{"--db", server().db_url()}, {}, true});
  const auto meeting = parsed_meeting();
  auto tasks = meeting_tasks(meeting);
  ASSERT_GE(tasks.size(), 2u);
  const auto first = tasks[0].at("id").as_int64();
  const auto second = tasks[1].at("id").as_int64();
  const std::string lists[] = {"/api/tasks", "/api/tasks?status=pending", path(meeting, "/tasks")};

  struct Step {
    const char* name;
    std::function<HttpReply()> write;
  };
  const Step steps[] = {
      {"rename",
       [&] {
         return other.patch(task_path(first), json::object{{"title", "改过的标题"}}, token_);
       }},
      {"confirm", [&] { return other.post(task_path(second, "/confirm"), json::object{}, token_); }},
      {"merge",
       [&] {
         return other.post(task_path(first, "/merge"), json::object{{"target_task_id", second}}, token_);
       }},
      {"undo merge", [&] { return other.post(task_path(first, "/undo"), json::object{}, token_); }},
      {"manual task",
       [&] {
         return other.post("/api/tasks", json::object{{"title", "另一实例"}}, token_);
       }},
      {"delete task", [&] { return other.del(task_path(second), token_); }},
      {"delete meeting", [&] { return other.del(path(meeting), token_); }},
  };
  int fresh = 0;
  for (const auto& step : steps) {
    std::vector<std::string> before;
    for (const auto& list : lists) before.push_back(server().get(list, token_).body);  // remembered now
    auto reply = step.write();
    ASSERT_LT(reply.status, 300) << step.name << " " << reply.body;
    bool changed = false;
    for (std::size_t i = 0; i < std::size(lists); ++i) {
      const std::string& list = lists[i];
      // A limit never asked before is a key never remembered: the answer as the database now stands.
      const std::string unseen =
          list + (list.find('?') == std::string::npos ? "?" : "&") + "limit=" + std::to_string(900 - ++fresh);
      auto now = server().get(list, token_);
      auto truth = server().get(unseen, token_);
      EXPECT_EQ(now.status, truth.status) << step.name << " " << list;
      EXPECT_EQ(now.body, truth.body) << step.name << " " << list;
      changed = changed || now.body != before[i];
    }
    EXPECT_TRUE(changed) << step.name;
  }
  EXPECT_EQ(server().get(path(meeting, "/tasks"), token_).status, 404);
}

}  // namespace
}  // namespace tessaly::testing
