#include "domain/task_fields.hpp"

namespace tessaly::domain {
namespace {

// Works for const and non-const tasks alike.
template <class T>
auto* optional_member(T& t, std::string_view field) {
  using Member = decltype(&t.description);
  if (field == "description") return &t.description;
  if (field == "assignee_name") return &t.assignee_name;
  if (field == "due_date") return &t.due_date;
  return static_cast<Member>(nullptr);
}

template <class T>
auto* required_member(T& t, std::string_view field) {
  using Member = decltype(&t.title);
  if (field == "title") return &t.title;
  if (field == "due_granularity") return &t.due_granularity;
  if (field == "priority") return &t.priority;
  if (field == "status") return &t.status;
  if (field == "origin") return &t.origin;
  return static_cast<Member>(nullptr);
}

}  // namespace

const std::vector<std::string_view>& editable_fields() {
  static const std::vector<std::string_view> fields = {"title",           "description", "assignee_name", "due_date",
                                                       "due_granularity", "priority",    "status",        "origin"};
  return fields;
}

std::optional<std::string> field_value(const Task& t, std::string_view field) {
  if (auto* m = optional_member(t, field)) return *m;
  if (auto* m = required_member(t, field)) return *m;
  return std::nullopt;
}

void set_field_value(Task& t, std::string_view field, const std::optional<std::string>& value) {
  if (auto* m = optional_member(t, field)) {
    *m = value;
  } else if (auto* r = required_member(t, field); r && value) {
    *r = *value;
  }
}

std::vector<FieldChange> diff_tasks(const Task& before, const Task& after) {
  std::vector<FieldChange> out;
  for (auto field : editable_fields()) {
    auto b = field_value(before, field);
    auto a = field_value(after, field);
    if (b != a) out.push_back(FieldChange{std::string(field), std::move(b), std::move(a)});
  }
  return out;
}

}  // namespace tessaly::domain
