// The cross-meeting task list: every filter, paging and the order by status, due date and age.
#include <set>

#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

// Runs the account-wide task list against six seeded manual tasks and one parsed meeting. The
// fixture seeds them in a fixed order, because age breaks ties between equal due dates. Filter and
// order tests compare the manual titles in answer order, while the totals test also counts the
// meeting's tasks. Bad query values must be refused, not ignored.
class TasksQuery : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    struct Seed {
      const char* title;
      const char* priority;
      const char* assignee;
      const char* due;
      const char* status;
    };
    const Seed seeds[] = {
        {"Report ABC", "high", "张三", "2026-12-24", "pending"},
        {"整理会议纪要", "medium", "李四", "2026-12-25", "confirmed"},
        {"50% 折扣方案", "low", nullptr, "2026-12-26", "done"},
        {"file_name 规范", "medium", "张三", nullptr, "rejected"},
        {"ÄRGER beheben", "low", "王五", "2026-12-24", "pending"},
        {"整理需求", "high", nullptr, nullptr, "pending"},
    };
    // The seeding order is part of the expected results: a later row is a newer task.
    for (const auto& s : seeds) {
      json::object extra{{"priority", s.priority}, {"due_date", s.due ? json::value(s.due) : json::value(nullptr)}};
      if (s.assignee) extra["assignee_name"] = s.assignee;
      auto task = add_manual_task(s.title, extra);
      // A manual task starts as pending, so other states need a second request.
      if (std::string_view(s.status) != "pending") {
        auto r = server().patch(task_path(task.at("id").as_int64()), json::object{{"status", s.status}}, token_);
        EXPECT_EQ(r.status, 200) << r.body;
      }
    }
    meeting_ = parsed_meeting();
  }

  // Takes a query that is already percent-encoded and starts with "?". Meeting tasks are skipped,
  // so the expected titles do not depend on what the analyzer finds.
  std::vector<std::string> titles(std::string_view query) {
    auto reply = server().get("/api/tasks" + std::string(query), token_);
    EXPECT_EQ(reply.status, 200) << query << " " << reply.body;
    std::vector<std::string> out;
    // Kept in a named value because the loop refers into it; a temporary could be gone before the
    // first item is read.
    const auto body = reply.json();
    for (const auto& t : body.at("items").as_array()) {
      if (t.at("source") == "manual") out.emplace_back(t.at("title").as_string());
    }
    return out;
  }

  std::int64_t meeting_ = 0;
};

TEST_F(TasksQuery, FiltersMatchAsDescribed) {
  using V = std::vector<std::string>;
  struct Case {
    const char* query;
    V manual_titles;  // in answer order
  };
  // Search ignores case and takes % and _ literally: as a wildcard, "_" would match all six titles
  // instead of one. The assignee must match in full, so 张 does not find 张三. Both due bounds are
  // inclusive and leave undated tasks out. In the last row the pending tasks are ÄRGER beheben,
  // Report ABC and 整理需求, so skipping one and taking one gives Report ABC.
  const Case cases[] = {
      {"?source=manual&status=done&status=confirmed", V{"整理会议纪要", "50% 折扣方案"}},
      {"?source=manual&q=report", V{"Report ABC"}},
      {"?source=manual&q=%C3%A4rger", V{"ÄRGER beheben"}},                     // ä matches Ä
      {"?source=manual&q=%E6%95%B4%E7%90%86", V{"整理需求", "整理会议纪要"}},  // 整理
      {"?source=manual&q=50%25", V{"50% 折扣方案"}},
      {"?source=manual&q=%25", V{"50% 折扣方案"}},
      {"?source=manual&q=_", V{"file_name 规范"}},
      {"?source=manual&q=e_n", V{"file_name 规范"}},
      {"?source=manual&q=x%25y", V{}},
      {"?source=manual&priority=low", V{"ÄRGER beheben", "50% 折扣方案"}},
      {"?source=manual&assignee=%E5%BC%A0%E4%B8%89", V{"Report ABC", "file_name 规范"}},  // 张三
      {"?source=manual&assignee=%E5%BC%A0", V{}},
      {"?source=manual&due_from=2026-12-25&due_to=2026-12-26", V{"整理会议纪要", "50% 折扣方案"}},
      {"?source=manual&due_to=2026-12-24", V{"ÄRGER beheben", "Report ABC"}},
      {"?source=manual&status=pending&limit=1&offset=1", V{"Report ABC"}},
  };
  for (const auto& c : cases) EXPECT_EQ(titles(c.query), c.manual_titles) << c.query;
}

TEST_F(TasksQuery, OrderIsStatusThenDueDateThenNewest) {
  // pending with dates (same date: newest first), pending without date, confirmed, done, rejected.
  EXPECT_EQ(titles("?source=manual"), (std::vector<std::string>{"ÄRGER beheben", "Report ABC", "整理需求",
                                                                "整理会议纪要", "50% 折扣方案", "file_name 规范"}));
}

TEST_F(TasksQuery, TotalCountsAllMatchesAndSourcesSplit) {
  auto all = server().get("/api/tasks", token_).json();
  const auto meeting_tasks_count = static_cast<std::int64_t>(meeting_tasks(meeting_).size());
  // Six seeds plus the meeting's tasks: the unfiltered total includes done and rejected ones.
  EXPECT_EQ(all.at("total").as_int64(), 6 + meeting_tasks_count);
  auto page = server().get("/api/tasks?limit=2", token_).json();
  // The total ignores paging, so a client can tell how many tasks lie beyond a page of two.
  EXPECT_EQ(page.at("total"), all.at("total"));
  EXPECT_EQ(page.at("items").as_array().size(), 2u);
  auto from_meetings = server().get("/api/tasks?source=meeting", token_).json();
  EXPECT_EQ(from_meetings.at("total").as_int64(), meeting_tasks_count);
  // The meeting's id comes with its title, so the list can link a task to its meeting.
  for (const auto& t : from_meetings.at("items").as_array()) {
    EXPECT_EQ(t.at("meeting_title"), "周会");
    EXPECT_EQ(t.at("meeting_id"), meeting_);
  }
  const auto manual = server().get("/api/tasks?source=manual", token_).json();
  for (const auto& t : manual.at("items").as_array()) EXPECT_TRUE(t.at("meeting_id").is_null());
  // A limit of 0 is valid and gives an empty page.
  EXPECT_EQ(server().get("/api/tasks?limit=0", token_).json().at("items").as_array().size(), 0u);
}

TEST_F(TasksQuery, RefusesBadValues) {
  // One bad status spoils the query even beside a good one. 2026-02-30 is well formed but no real
  // day, %FF cannot occur in UTF-8, and %E6%95 is a three-byte character cut short.
  for (auto q :
       {"?status=open", "?status=pending&status=nope", "?priority=urgent", "?source=mail", "?due_from=2026-02-30",
        "?due_to=tomorrow", "?offset=-1", "?limit=1001", "?limit=1.5", "?q=%FF", "?q=%E6%95"}) {
    auto reply = server().get(std::string("/api/tasks") + q, token_);
    EXPECT_EQ(reply.status, 422) << q << " " << reply.body;
    EXPECT_EQ(error_code(reply), "validation_error") << q;
  }
}

}  // namespace
}  // namespace tessaly::testing
