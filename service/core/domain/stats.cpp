/*
 * Computes an account's summary with four queries, one for the totals and one for each grouped
 * list. Tasks absorbed into another are counted in none of them. The grouped queries go through
 * name_counts and share one FROM and WHERE fragment, which fixes what $1 and $2 must be. The first
 * query that fails ends the work with its error, and no partial Stats is answered.
 */
#include "domain/stats.hpp"

#include <algorithm>
#include <string_view>

#include "domain/task_values.hpp"
#include "store/sql_word.hpp"

namespace tessaly::domain {
namespace {

using store::word_value;

// sql must select a text first and an integer second. Rows keep the query's order, so a caller
// that needs another one sorts afterwards.
Result<std::vector<NameCount>> name_counts(store::Connection& conn, std::string_view sql, const store::Params& params) {
  auto rows = conn.query(sql, params);
  if (!rows) return rows.take_error();
  std::vector<NameCount> out;
  for (const auto& row : *rows) out.push_back(NameCount{row.text_at(0), row.int_at(1)});
  return out;
}

}  // namespace

Result<Stats> account_stats(store::Connection& conn, std::int64_t user_id) {
  Stats stats;
  auto totals = conn.query(
      "SELECT COUNT(*), "
      "SUM(CASE WHEN status = $2 THEN 1 ELSE 0 END), "
      "SUM(CASE WHEN source = $3 AND status <> $4 THEN 1 ELSE 0 END), "
      "(SELECT COUNT(*) FROM meetings WHERE user_id = $1) "
      "FROM tasks WHERE user_id = $1 AND merged_into IS NULL",
      {user_id, word_value(TaskStatus::pending), word_value(TaskSource::manual), word_value(TaskStatus::rejected)});
  if (!totals) return totals.take_error();
  // An aggregate without GROUP BY yields exactly one row, so front() needs no check for an empty
  // result.
  const auto& row = totals->front();
  stats.task_total = row.int_at(0);
  stats.task_pending = row.int_at(1);
  stats.task_manual_total = row.int_at(2);
  stats.meeting_total = row.int_at(3);

  // Ends in a space so that a further condition or a GROUP BY can follow directly; $2 must be the
  // rejected status.
  constexpr std::string_view kVisible = "FROM tasks WHERE user_id = $1 AND merged_into IS NULL AND status <> $2 ";
  const store::Params visible = {user_id, word_value(TaskStatus::rejected)};
  auto by_assignee = name_counts(conn,
                                 std::string("SELECT COALESCE(assignee_name, '未指定') AS name, COUNT(*) AS n ") +
                                     std::string(kVisible) +
                                     "GROUP BY COALESCE(assignee_name, '未指定') "
                                     "",
                                 visible);
  if (!by_assignee) return by_assignee.take_error();
  stats.by_assignee = std::move(*by_assignee);
  // Ordered here rather than in SQL: ties then fall by code point on every engine, whatever its collation.
  std::sort(stats.by_assignee.begin(), stats.by_assignee.end(), [](const NameCount& a, const NameCount& b) {
    // Counts of 3 for b, 3 for a and 5 for c come out as c, a, b. UTF-8 keeps code point order
    // when compared byte by byte, as std::string does.
    return a.count != b.count ? a.count > b.count : a.name < b.name;
  });

  // The ORDER BY repeats the CASE with ranks 0, 1 and 2, since sorting by the labels themselves
  // would not follow the priority.
  auto by_priority = name_counts(
      conn,
      std::string("SELECT CASE priority WHEN $3 THEN '高' WHEN $4 THEN '中' "
                  "ELSE '低' END, COUNT(*) ") +
          std::string(kVisible) +
          "GROUP BY priority ORDER BY CASE priority WHEN $3 THEN 0 "
          "WHEN $4 THEN 1 ELSE 2 END",
      {user_id, word_value(TaskStatus::rejected), word_value(TaskPriority::high), word_value(TaskPriority::medium)});
  if (!by_priority) return by_priority.take_error();
  stats.by_priority = std::move(*by_priority);

  auto by_due = name_counts(
      conn,
      std::string("SELECT due_date, COUNT(*) ") + std::string(kVisible) + "AND due_date IS NOT NULL GROUP BY due_date",
      visible);
  if (!by_due) return by_due.take_error();
  stats.by_due_date = std::move(*by_due);
  // Dates compare as text; GROUP BY leaves one row per date, so no tie needs breaking.
  std::sort(stats.by_due_date.begin(), stats.by_due_date.end(),
            [](const NameCount& a, const NameCount& b) { return a.name < b.name; });
  return stats;
}

}  // namespace tessaly::domain
