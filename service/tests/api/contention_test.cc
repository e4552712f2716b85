// Many requests of one account at once, on either database: every one succeeds (no 503 from lock
// contention), and none of their writes is lost.
#include <thread>

#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

class Contention : public DomainTest {
 protected:
  // Runs fn(i) on n threads at once; answers their statuses.
  static std::vector<int> in_parallel(int n, const std::function<int(int)>& fn) {
    std::vector<int> statuses(static_cast<std::size_t>(n), 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) threads.emplace_back([&, i] { statuses[static_cast<std::size_t>(i)] = fn(i); });
    for (auto& t : threads) t.join();
    return statuses;
  }
  static int count_of(const std::vector<int>& statuses, int status) {
    return static_cast<int>(std::count(statuses.begin(), statuses.end(), status));
  }
};

TEST_F(Contention, FiftyCreatorsOfOneAccount) {
  constexpr int kCreators = 50, kEach = 4;
  auto statuses = in_parallel(kCreators, [&](int i) {
    int worst = 201;
    for (int k = 0; k < kEach; ++k) {
      auto reply = server().post(
          "/api/tasks", json::object{{"title", "并行新建 " + std::to_string(i) + "-" + std::to_string(k)}}, token_);
      if (reply.status != 201) worst = reply.status;
    }
    return worst;
  });
  EXPECT_EQ(count_of(statuses, 201), kCreators);
  EXPECT_EQ(server().get("/api/tasks?limit=1", token_).json().at("total"), kCreators * kEach);
}

TEST_F(Contention, FiftyEditsOfOneTask) {
  constexpr int kEditors = 50;
  const auto meeting = parsed_meeting();
  const auto task_id = meeting_tasks(meeting).at(0).at("id").as_int64();
  auto statuses = in_parallel(kEditors, [&](int i) {
    return server().patch(task_path(task_id), json::object{{"title", "并行修改 " + std::to_string(i)}}, token_).status;
  });
  EXPECT_EQ(count_of(statuses, 200), kEditors);
  // Every edit wrote its change: one title entry each.
  auto history = server().get(path(meeting, "/history?limit=100"), token_).json();
  int titles = 0;
  for (const auto& entry : history.at("items").as_array()) titles += entry.at("field_name") == "title" ? 1 : 0;
  EXPECT_EQ(titles, kEditors);
  bool found = false;
  for (const auto& t : meeting_tasks(meeting)) {
    if (t.at("id") == task_id) found = std::string(t.at("title").as_string()).starts_with("并行修改 ");
  }
  EXPECT_TRUE(found);
}

TEST_F(Contention, TenParsesOfOneMeeting) {
  constexpr int kParsers = 10;
  const auto once = parsed_meeting();
  const auto meeting = create_meeting();
  auto statuses = in_parallel(kParsers, [&](int) {
    return server()
        .post(path(meeting, "/parse"), json::object{{"text", kMinutes}, {"base_date", "2026-12-20"}}, token_)
        .status;
  });
  EXPECT_EQ(count_of(statuses, 200), kParsers);
  // The same tasks and segments as one parse gives: no task twice, no segment left over from a parse that lost.
  EXPECT_EQ(meeting_tasks(meeting).size(), meeting_tasks(once).size());
  auto segments = items(path(meeting, "/segments"));
  EXPECT_EQ(segments.size(), items(path(once, "/segments")).size());
  for (const auto& e : items(path(meeting, "/evidence"))) {
    EXPECT_TRUE(std::any_of(segments.begin(), segments.end(),
                            [&](const json::value& s) { return s.at("id") == e.at("segment_id"); }))
        << "evidence points to a segment that is not shown: " << json::serialize(e);
  }
}

}  // namespace
}  // namespace tessaly::testing
