/*
 * Turns a query string into filters, the filters into a WHERE clause with numbered parameters, and
 * runs it to hand each task of a page to a visitor. Clause, total and page share one parameter
 * list: a number is the list's size right after its value is pushed, so later parts may only
 * append. One reader gets page, version and total from a single statement; the other finds the
 * total first and then reads the page, so it has a total even for an empty page.
 */
#include "domain/task_query.hpp"

#include "domain/account_version.hpp"
#include "domain/query_params.hpp"
#include "domain/task_store.hpp"
#include "domain/text_keys.hpp"
#include "store/sql_word.hpp"

namespace tessaly::domain {
namespace {

// Appends " AND <column> <op> $N" with the next parameter number.
void add_condition(SqlText& out, std::string_view fragment, store::Value value) {
  // Pushed first, so that the new size is the value's number: with the user id as $1, a priority
  // filter becomes " AND t.priority = $2".
  out.params.push_back(std::move(value));
  out.sql += " AND ";
  out.sql += fragment;
  out.sql += " $" + std::to_string(out.params.size());
}

// Open work first, then what is settled; undated tasks after dated ones, newest first within a day.
const std::string kTaskOrder =
    " ORDER BY CASE t.status WHEN " + store::sql_word(TaskStatus::pending) + " THEN 0 WHEN " +
    store::sql_word(TaskStatus::confirmed) + " THEN 1 WHEN " + store::sql_word(TaskStatus::done) +
    " THEN 2 ELSE 3 END, CASE WHEN t.due_date IS NULL THEN 1 ELSE 0 END, t.due_date, t.id DESC";

}  // namespace

// Decides whether the kept total may replace a count, so a new filter must be added here too, or
// its lists would report the length of the whole account's list.
bool TaskQuery::lists_all() const {
  return statuses.empty() && !priority && !assignee && !q && !source && !due_from && !due_to;
}

Result<TaskQuery> parse_task_query(std::string_view raw_query) {
  auto params = QueryParams::parse(raw_query);
  if (!params) return params.take_error();
  TaskQuery query;
  for (const auto& text : params->all("status")) {
    if (auto status = from_string<TaskStatus>(text)) {
      query.statuses.push_back(*status);
    } else {
      // Errors are gathered rather than returned, so that finish() can report all the bad keys at
      // once.
      params->add_error("status", "未知的状态：" + text);
    }
  }
  query.priority = params->one_of<TaskPriority>("priority");
  query.source = params->one_of<TaskSource>("source");
  query.assignee = params->last("assignee");
  query.q = params->last("q");
  query.due_from = params->date("due_from");
  query.due_to = params->date("due_to");
  // Offset runs from 0 to 1,000,000,000 and limit from 0 to 1000; when the key is absent they are
  // 0 and 500.
  query.offset = params->integer("offset", 0, 0, 1'000'000'000);
  query.limit = params->integer("limit", 500, 0, 1000);
  if (auto st = params->finish(); !st) return st.take_error();
  return query;
}

// The user id is the first parameter whatever the filters are, so every list stays within one
// account.
SqlText task_query_where(std::int64_t user_id, const TaskQuery& query) {
  SqlText out{"WHERE t.merged_into IS NULL", {}};
  add_condition(out, "t.user_id =", user_id);
  if (!query.statuses.empty()) {
    out.sql += " AND t.status IN (";
    // Each status gets its own number: two statuses after the user id give "IN ($2, $3)". An empty
    // list skips the clause, since it means any status.
    for (std::size_t i = 0; i < query.statuses.size(); ++i) {
      out.params.push_back(std::string(to_string(query.statuses[i])));
      out.sql += (i ? ", $" : "$") + std::to_string(out.params.size());
    }
    out.sql += ")";
  }
  if (query.priority) add_condition(out, "t.priority =", std::string(to_string(*query.priority)));
  if (query.assignee) add_condition(out, "t.assignee_name =", *query.assignee);
  if (query.source) add_condition(out, "t.source =", std::string(to_string(*query.source)));
  // Both ends are inclusive, and a task without a date matches neither, since a comparison with
  // null is not true.
  if (query.due_from) add_condition(out, "t.due_date >=", *query.due_from);
  if (query.due_to) add_condition(out, "t.due_date <=", *query.due_to);
  if (query.q) {
    // Both sides folded here, so the match ignores case beyond ASCII; the pattern escapes % and _.
    add_condition(out, "t.title_fold LIKE", like_contains_pattern(fold_case(*query.q)));
    out.sql += " ESCAPE '\\'";
  }
  return out;
}

namespace {

// Appends the page's LIMIT and OFFSET as the next two parameters.
std::string page_clause(store::Params& params, const TaskQuery& query) {
  // Changes params as well as building text, so it must run after all other parameters are in and
  // before the statement is sent.
  params.push_back(query.limit);
  std::string out = " LIMIT $" + std::to_string(params.size());
  params.push_back(query.offset);
  return out + " OFFSET $" + std::to_string(params.size());
}

}  // namespace

Result<std::optional<PageStamp>> query_tasks_in_one(store::Connection& conn, std::int64_t user_id,
                                                    const TaskQuery& query, const TaskVisitor& visit) {
  SqlText where = task_query_where(user_id, query);
  store::Params params = where.params;
  // The user id is pushed a second time so that the version and total fragments have a number of
  // their own. Without filters, $1 and $2 are both the user id, and the page takes $3 and $4.
  params.push_back(user_id);
  const int user_n = static_cast<int>(params.size());
  // The stored total where it applies; else a count over the same conditions and parameters.
  const std::string total =
      query.lists_all() ? listed_task_count_sql(user_n) : "(SELECT COUNT(*) FROM tasks t " + where.sql + ")";
  const std::string sql = std::string(kTaskColumns) + ", " + account_version_sql(user_n) + ", " + total +
                          std::string(kTaskFrom) + where.sql + kTaskOrder + page_clause(params, query);
  std::optional<PageStamp> stamp;
  auto read = conn.each_row(sql, params, [&](const store::RowView& row) {
    // Every row carries the same version and total behind the task's own columns, so the first row
    // is enough.
    if (!stamp) stamp = PageStamp{row.int_at(kTaskColumnCount), row.int_at(kTaskColumnCount + 1)};
    visit(task_view(row));
  });
  if (!read) return read.take_error();
  return stamp;
}

Result<std::int64_t> query_tasks(store::Connection& conn, std::int64_t user_id, const TaskQuery& query,
                                 const TaskVisitor& visit) {
  // Total and page come from separate statements, so they agree only if no write falls between the
  // two.
  SqlText where = task_query_where(user_id, query);
  std::int64_t total = 0;
  if (query.lists_all()) {
    // The whole list's length is kept by the database; counting would walk every task of the account.
    auto count = listed_task_count(conn, user_id);
    if (!count) return count.take_error();
    total = *count;
  } else {
    auto count = conn.query("SELECT COUNT(*) FROM tasks t " + where.sql, where.params);
    if (!count) return count.take_error();
    total = count->front().int_at(0);
  }
  // A copy, because the count above uses the filter parameters alone, without the page's two.
  store::Params params = where.params;
  // Built before the call, so that params already holds limit and offset when it is passed on.
  const std::string page = page_clause(params, query);
  auto read = conn.each_row(std::string(kTaskSelect) + where.sql + kTaskOrder + page, params,
                            [&](const store::RowView& row) { visit(task_view(row)); });
  if (!read) return read.take_error();
  return total;
}

}  // namespace tessaly::domain
