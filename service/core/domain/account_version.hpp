#pragma once
// The account's change counter (raised by the database itself on every change of its tasks, evidence and
// meetings). Read in the same transaction as an answer, it names the state that answer was read from.
#include <cstdint>
#include <string>

#include "common/result.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

// 0 for an account that never changed anything.
Result<std::int64_t> account_version(store::Connection& conn, std::int64_t user_id);

// The number of the account's tasks that the task list shows (not absorbed by a merge), kept by the same
// triggers as the counter.
Result<std::int64_t> listed_task_count(store::Connection& conn, std::int64_t user_id);

// The same two as SQL expressions for the account named by parameter $param, for a statement that reads them
// in its own snapshot together with what it answers.
std::string account_version_sql(int param);
std::string listed_task_count_sql(int param);

}  // namespace tessaly::domain
