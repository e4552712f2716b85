#pragma once
// The account's summary numbers. Every count but task_total leaves rejected tasks out.
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

struct NameCount {
  std::string name;
  std::int64_t count = 0;
};

struct Stats {
  std::int64_t task_total = 0;
  std::int64_t task_pending = 0;
  std::int64_t meeting_total = 0;
  std::int64_t task_manual_total = 0;
  std::vector<NameCount> by_assignee;  // most first, owners without a name as "未指定"
  std::vector<NameCount> by_priority;  // "高", "中", "低", only those with tasks
  std::vector<NameCount> by_due_date;  // ascending by date, only tasks with one
};

Result<Stats> account_stats(store::Connection& conn, std::int64_t user_id);

}  // namespace tessaly::domain
