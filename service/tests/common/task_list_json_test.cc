// Task lists are written straight into text; they must be the bytes that json_text of task_json gives.
#include <gtest/gtest.h>

#include "api/domain_json.hpp"
#include "api/json_text.hpp"
#include "api/task_list_json.hpp"

namespace tessaly::api {
namespace {

domain::Task task(std::int64_t id, std::string title, double confidence) {
  domain::Task t;
  t.id = id;
  t.title = std::move(title);
  t.confidence = confidence;
  t.updated_at = 1766188800123 + id;
  return t;
}

TEST(TaskListJson, SameBytesAsTheJsonTree) {
  // The titles cover quotes, control characters, multi-byte text and a cut-off sequence. The id
  // 9007199254740993 is 2^53 + 1, which a double can't hold, so a detour through one would show.
  std::vector<domain::Task> tasks = {
      task(1, "整理会议纪要", 0.5),
      task(2, "quote \" backslash \\ slash / tab \t newline \n bell \x07 nul-free", 1.0),
      task(9007199254740993, "", 0.123456789),
      task(4, "ÄRGER 😀", 0.0),
      task(5, "del \x7f, slash / and a cut-off \xe4\xb8", 0.75),  // copied as they are, never escaped
  };
  tasks[0].description = "说明\r\n第二行";
  tasks[0].assignee_name = "张三";
  tasks[0].due_date = "2026-12-24";
  tasks[0].meeting_id = 7;
  tasks[0].meeting_title = "周会 \"A\"";
  tasks[1].evidence_count = 3;
  tasks[1].status = domain::TaskStatus::confirmed;
  tasks[3].updated_at = 0;

  // No item, one item and several: the empty list, a list without separators and one with them.
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, tasks.size()}) {
    const std::vector<domain::Task> some(tasks.begin(), tasks.begin() + static_cast<std::ptrdiff_t>(n));
    auto tree = item_list(some, task_json);
    EXPECT_EQ(task_list_json(some), json_text(tree)) << n;
    // The new key goes to the end of the object, so the direct writer must put total last as well.
    tree["total"] = 42;
    EXPECT_EQ(task_list_json(some, 42), json_text(tree)) << n;
  }
}

}  // namespace
}  // namespace tessaly::api
