// The account's statistics: totals, and the three distributions with their names and order.
#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

// Checks the statistics answer for an empty account and for a small set of tasks in mixed states.
// Tasks are added and moved to their states over HTTP, then a single read is compared with counts
// worked out by hand. The distributions are compared as arrays, so their order matters too.
class Stats : public DomainTest {};

// Builds an expected distribution; key is "date" for the due dates.
json::array rows(std::initializer_list<std::pair<const char*, int>> pairs, const char* key = "name") {
  json::array out;
  for (auto [name, count] : pairs) out.push_back(json::object{{key, name}, {"count", count}});
  return out;
}

TEST_F(Stats, EmptyAccount) {
  auto s = server().get("/api/stats", token_).json().as_object();
  for (auto key : {"task_total", "task_pending", "meeting_total", "task_manual_total"}) EXPECT_EQ(s.at(key), 0) << key;
  for (auto key : {"by_assignee", "by_priority", "by_due_date"}) EXPECT_TRUE(s.at(key).as_array().empty()) << key;
}

TEST_F(Stats, CountsLeaveRejectedOutExceptTheTotal) {
  add_manual_task("甲", {{"assignee_name", "李四"}, {"priority", "low"}, {"due_date", "2027-01-02"}});
  add_manual_task("乙", {{"assignee_name", "李四"}, {"priority", "low"}, {"due_date", "2027-01-01"}});
  add_manual_task("丙", {{"priority", "high"}, {"due_date", "2027-01-02"}});
  add_manual_task("丁", {{"assignee_name", "张三"}, {"priority", "high"}});
  auto rejected =
      add_manual_task("戊", {{"assignee_name", "张三"}, {"priority", "medium"}, {"due_date", "2027-01-03"}});
  ASSERT_EQ(server().post(task_path(rejected.at("id").as_int64(), "/reject"), json::object{}, token_).status, 200);
  auto done = add_manual_task("己", {{"assignee_name", "王五"}, {"priority", "high"}});
  ASSERT_EQ(server().patch(task_path(done.at("id").as_int64()), json::object{{"status", "done"}}, token_).status, 200);
  create_meeting();

  auto s = server().get("/api/stats", token_).json().as_object();
  EXPECT_EQ(s.at("task_total"), 6);
  // 甲, 乙, 丙 and 丁 are pending. The manual total is 5 because 戊 was rejected.
  EXPECT_EQ(s.at("task_pending"), 4);
  EXPECT_EQ(s.at("meeting_total"), 1);
  EXPECT_EQ(s.at("task_manual_total"), 5);
  EXPECT_EQ(s.at("by_assignee"), rows({{"李四", 2}, {"张三", 1}, {"未指定", 1}, {"王五", 1}}));
  // Medium is absent, since its one task was rejected.
  EXPECT_EQ(s.at("by_priority"), rows({{"高", 3}, {"低", 2}}));
  // Ordered by date, not by count; undated tasks get no row.
  EXPECT_EQ(s.at("by_due_date"), rows({{"2027-01-01", 1}, {"2027-01-02", 2}}, "date"));
}

}  // namespace
}  // namespace tessaly::testing
