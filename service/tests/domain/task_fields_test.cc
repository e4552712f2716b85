/*
 * Checks that changes between two tasks can be recorded as text and applied again, and that update
 * times never repeat or go back. The entries diff_tasks makes are the input set_field_value takes.
 */
#include <gtest/gtest.h>

#include "domain/task_fields.hpp"
#include "domain/task_store.hpp"

namespace tessaly::domain {
namespace {

TEST(DiffTasks, OneEntryPerChangedFieldInFixedOrder) {
  Task before;
  before.title = "写周报";
  before.assignee_name = "张三";
  Task after = before;
  after.status = TaskStatus::confirmed;
  after.assignee_name = std::nullopt;
  after.title = "写月报";
  auto changes = diff_tasks(before, after);
  // Title, assignee and status were set in another order than they are reported in.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].field, "title");
  EXPECT_EQ(changes[1].field, "assignee_name");
  EXPECT_EQ(changes[1].before, "张三");
  EXPECT_EQ(changes[1].after, std::nullopt);
  EXPECT_EQ(changes[2].field, "status");
  EXPECT_EQ(changes[2].before, "pending");  // named values are written in their wire form
  EXPECT_EQ(changes[2].after, "confirmed");
  EXPECT_TRUE(diff_tasks(before, before).empty());
}

TEST(SetFieldValue, RestoresWhatDiffRecorded) {
  Task before;
  before.due_date = "2026-03-01";
  before.priority = TaskPriority::high;
  Task after = before;
  after.due_date = std::nullopt;
  after.priority = TaskPriority::low;
  Task restored = after;
  // Writing back each recorded before value undoes the change, including a due date that had been
  // cleared.
  for (const auto& c : diff_tasks(before, after)) set_field_value(restored, c.field, c.before);
  EXPECT_TRUE(diff_tasks(before, restored).empty());
}

TEST(NextUpdatedAt, AlwaysMovesForward) {
  EXPECT_EQ(next_updated_at(1000, 2000), 2000);
  // At an equal or earlier clock the result is the previous time plus one.
  EXPECT_EQ(next_updated_at(2000, 2000), 2001);
  EXPECT_EQ(next_updated_at(2500, 2000), 2501);  // clock stepped back
}

}  // namespace
}  // namespace tessaly::domain
