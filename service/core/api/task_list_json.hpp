#pragma once
// Task lists written straight into the answer text: the same bytes as serialising task_json objects, without
// building a JSON tree of every task first (a list holds up to a thousand of them), and without holding the
// tasks themselves: each is written as its row is read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/records.hpp"

namespace tessaly::api {

// {"items":[...]} and, when a total is given, ,"total":N after the items.
class TaskListWriter {
 public:
  // expected_items sizes the text once for a page of about that many tasks.
  explicit TaskListWriter(std::int64_t expected_items = 0);
  void add(const domain::TaskView& task);
  std::string finish(std::optional<std::int64_t> total = std::nullopt) &&;

 private:
  std::string out_;
  bool first_ = true;
};

std::string task_list_json(const std::vector<domain::Task>& items, std::optional<std::int64_t> total = std::nullopt);

}  // namespace tessaly::api
