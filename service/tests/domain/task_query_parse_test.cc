/*
 * Checks how a query string becomes a typed task query and then an SQL condition with separate
 * parameters. Parsing fails as a whole on a bad value and names the field; the condition is built
 * from a query already parsed.
 */
#include <gtest/gtest.h>

#include "domain/query_params.hpp"
#include "domain/task_query.hpp"

namespace tessaly::domain {
namespace {

TEST(TaskQueryParse, ReadsEveryKey) {
  auto q = parse_task_query(
      "status=pending&status=done&priority=high&assignee=%E5%BC%A0%E4%B8%89&q=a+b&source=manual"
      "&due_from=2026-01-01&due_to=2026-02-28&offset=40&limit=20");
  ASSERT_TRUE(q.ok()) << q.error().message;
  // A repeated status key adds to the list, in the order given.
  EXPECT_EQ(q->statuses, (std::vector<TaskStatus>{TaskStatus::pending, TaskStatus::done}));
  EXPECT_EQ(q->priority, TaskPriority::high);
  EXPECT_EQ(q->assignee, "张三");
  EXPECT_EQ(q->q, "a b");
  EXPECT_EQ(q->source, TaskSource::manual);
  EXPECT_EQ(q->due_from, "2026-01-01");
  EXPECT_EQ(q->due_to, "2026-02-28");
  EXPECT_EQ(q->offset, 40);
  EXPECT_EQ(q->limit, 20);
}

TEST(TaskQueryParse, DefaultsAndEmptyValues) {
  // An empty value counts as absent, not as an empty filter or an error.
  auto q = parse_task_query("q=&status=");
  ASSERT_TRUE(q.ok());
  EXPECT_TRUE(q->statuses.empty());
  EXPECT_FALSE(q->q);
  EXPECT_EQ(q->offset, 0);
  EXPECT_EQ(q->limit, 500);
}

TEST(TaskQueryParse, RefusesBadValues) {
  struct Case {
    const char* query;
    const char* field;
  };
  // Some rows fail only after decoding: %2B5 becomes "+5", and %FF is not valid UTF-8. %4 is a
  // cut-off escape, and 2026-02-30 has the right form but no such day exists.
  const Case cases[] = {
      {"status=open", "status"},
      {"priority=urgent", "priority"},
      {"source=mail", "source"},
      {"due_from=2026-02-30", "due_from"},
      {"due_to=20260101", "due_to"},
      {"offset=-1", "offset"},
      {"limit=1001", "limit"},
      {"limit=ten", "limit"},
      {"offset=%2B5", "offset"},
      {"q=%FF", "q"},
      {"q=%4", "q"},
  };
  for (const auto& c : cases) {
    auto q = parse_task_query(c.query);
    ASSERT_FALSE(q.ok()) << c.query;
    EXPECT_EQ(q.error().code, ErrorCode::validation_error) << c.query;
    ASSERT_FALSE(q.error().fields.empty()) << c.query;
    EXPECT_EQ(q.error().fields.front().field, c.field) << c.query;
  }
}

TEST(TaskQueryWhere, PutsEveryValueIntoParameters) {
  TaskQuery q;
  q.statuses = {TaskStatus::pending, TaskStatus::done};
  q.q = "50%_off'; DROP TABLE tasks; --";
  q.assignee = "O'Brien";
  auto where = task_query_where(7, q);
  EXPECT_EQ(where.sql.find("DROP"), std::string::npos);
  EXPECT_EQ(where.sql.find("O'Brien"), std::string::npos);
  ASSERT_EQ(where.params.size(), 5u);  // user, two statuses, assignee, pattern
  // The search text is lower-cased, its own % and _ are escaped to match literally, and a % is put
  // at either end to match anywhere.
  EXPECT_EQ(std::get<std::string>(where.params.back()), "%50\\%\\_off'; drop table tasks; --%");
}

TEST(ReadPaging, Bounds) {
  // The numbers are the default and the largest limit: 100 passes, 101 is refused, and an empty
  // query gives 20.
  auto p = read_paging("limit=100&offset=3", 20, 100);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p->limit, 100);
  EXPECT_EQ(p->offset, 3);
  EXPECT_FALSE(read_paging("limit=101", 20, 100).ok());
  EXPECT_EQ(read_paging("", 20, 100)->limit, 20);
}

}  // namespace
}  // namespace tessaly::domain
