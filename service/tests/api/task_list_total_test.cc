// The task list's total is the number of tasks the list holds, through every kind of write and through two
// instances on one database; the unfiltered total is kept by the database rather than counted per read.
#include <functional>

#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

class TaskListTotal : public DomainTest {
 protected:
  // The total the list answers, checked against the tasks it lists in full and against a filter that counts
  // them, at a limit never asked before so that no remembered answer is reused.
  void expect_total_right(const std::string& what) {
    static int fresh = 0;
    const std::string limit = std::to_string(1000 - ++fresh);
    auto whole = server().get("/api/tasks?limit=" + limit, token_);
    ASSERT_EQ(whole.status, 200) << what << " " << whole.body;
    const auto page = whole.json().as_object();
    const auto listed = static_cast<std::int64_t>(page.at("items").as_array().size());
    EXPECT_EQ(page.at("total").as_int64(), listed) << what;
    auto one = server().get("/api/tasks?limit=1&offset=" + limit, token_).json().as_object();
    EXPECT_EQ(one.at("total").as_int64(), listed) << what << ", past the end";
    auto counted =
        server()
            .get("/api/tasks?status=pending&status=confirmed&status=done&status=rejected&limit=" + limit, token_)
            .json()
            .as_object();
    EXPECT_EQ(counted.at("total").as_int64(), listed) << what << ", counted";
  }
};

TEST_F(TaskListTotal, StaysRightThroughEveryWriteOnEitherInstance) {
  ServerProcess other(ServerOptions{{"--db", server().db_url()}, {}, true});
  expect_total_right("new account");
  std::int64_t meeting = 0;
  std::vector<std::int64_t> ids;  // the meeting's tasks, as first parsed
  auto task = [&](std::size_t i) { return ids.at(i); };

  struct Step {
    const char* name;
    std::function<int()> write;  // answers the status
  };
  const Step steps[] = {
      {"manual task",
       [&] {
         return server().post("/api/tasks", json::object{{"title", "手动一"}}, token_).status;
       }},
      {"manual task on the other instance",
       [&] {
         return other.post("/api/tasks", json::object{{"title", "手动二"}}, token_).status;
       }},
      {"parse",
       [&] {
         meeting = parsed_meeting();
         for (const auto& t : meeting_tasks(meeting)) ids.push_back(t.at("id").as_int64());
         return ids.size() >= 3 ? 200 : 0;
       }},
      {"confirm", [&] { return server().post(task_path(task(0), "/confirm"), json::object{}, token_).status; }},
      {"reject on the other instance",
       [&] { return other.post(task_path(task(1), "/reject"), json::object{}, token_).status; }},
      {"status done",
       [&] {
         return server().patch(task_path(task(0)), json::object{{"status", "done"}}, token_).status;
       }},
      {"merge",
       [&] {
         return server().post(task_path(task(0), "/merge"), json::object{{"target_task_id", task(2)}}, token_).status;
       }},
      {"undo merge on the other instance",
       [&] { return other.post(task_path(task(0), "/undo"), json::object{}, token_).status; }},
      {"merge again on the other instance",
       [&] {
         return other.post(task_path(task(0), "/merge"), json::object{{"target_task_id", task(2)}}, token_).status;
       }},
      {"re-parse all",
       [&] {
         return server()
             .post(path(meeting, "/reparse-all"),
                   json::object{{"text", kMinutes}, {"base_date", "2026-12-20"}, {"confirm", true}}, token_)
             .status;
       }},
      {"delete the survivor of a merge", [&] { return server().del(task_path(task(0)), token_).status; }},
      {"second parse", [&] { return parsed_meeting() > 0 ? 200 : 0; }},
      {"delete meeting on the other instance", [&] { return other.del(path(meeting), token_).status; }},
  };
  for (const auto& step : steps) {
    const int status = step.write();
    ASSERT_GE(status, 200) << step.name;
    ASSERT_LT(status, 300) << step.name;
    expect_total_right(step.name);
  }
}

TEST_F(TaskListTotal, OtherAccountsWritesLeaveTheTotalAlone) {
  add_manual_task("我的");
  const std::string stranger = new_account();
  ASSERT_EQ(server().post("/api/tasks", json::object{{"title", "别人的"}}, stranger).status, 201);
  parsed_meeting(kMinutes, stranger);
  expect_total_right("after another account's writes");
  EXPECT_EQ(server().get("/api/tasks", token_).json().at("total").as_int64(), 1);
}

}  // namespace
}  // namespace tessaly::testing
