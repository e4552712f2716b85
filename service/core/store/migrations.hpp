#pragma once
// The numbered schema changes compiled into the service, one table per dialect, in number order.
#include <span>
#include <string_view>

namespace tessaly::store {

struct Migration {
  int number;
  std::string_view name;
  std::string_view sql;  // one or more statements, run in one transaction
};

std::span<const Migration> sqlite_migrations();
std::span<const Migration> postgresql_migrations();

}  // namespace tessaly::store
