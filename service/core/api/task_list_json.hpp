#pragma once
// Task lists written straight into the answer text: the same bytes as serialising task_json objects, without
// building a JSON tree of every task first (a list holds up to a thousand of them).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/records.hpp"

namespace tessaly::api {

// {"items":[...]} and, when total is given, ,"total":N after the items.
std::string task_list_json(const std::vector<domain::Task>& items, std::optional<std::int64_t> total = std::nullopt);

}  // namespace tessaly::api
