#pragma once
// The cross-meeting task list: its filters read from a query string, and the SQL built from fixed
// fragments with numbered parameters only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"
#include "domain/records.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

struct TaskQuery {
  std::vector<TaskStatus> statuses;
  std::optional<TaskPriority> priority;
  std::optional<std::string> assignee;
  std::optional<std::string> q;
  std::optional<TaskSource> source;
  std::optional<std::string> due_from;
  std::optional<std::string> due_to;
  std::int64_t offset = 0;
  std::int64_t limit = 500;

  // True when no filter narrows the account's list (paging aside).
  bool lists_all() const;
};

// validation_error naming every bad key (unknown status, bad date, negative offset, limit above 1000, ...).
Result<TaskQuery> parse_task_query(std::string_view raw_query);

struct SqlText {
  std::string sql;
  store::Params params;
};

// WHERE clause (after "FROM tasks t ...") for the account's visible tasks matching the query.
SqlText task_query_where(std::int64_t user_id, const TaskQuery& query);

// A page's stamp: the account's change counter and the number of all matching tasks, read with the page.
struct PageStamp {
  std::int64_t version = 0;
  std::int64_t total = 0;
};

// The page, the counter and the total in one statement, which is its own snapshot: no transaction is needed.
// The stamp rides on the rows, so an empty page answers nullopt (and must be read as query_tasks does).
Result<std::optional<PageStamp>> query_tasks_in_one(store::Connection& conn, std::int64_t user_id,
                                                    const TaskQuery& query, const TaskVisitor& visit);

// Hands each task of the page to visit as it is read; answers the number of all matching tasks.
Result<std::int64_t> query_tasks(store::Connection& conn, std::int64_t user_id, const TaskQuery& query,
                                 const TaskVisitor& visit);

}  // namespace tessaly::domain
