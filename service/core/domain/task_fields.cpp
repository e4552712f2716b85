/*
 * Gives access to a task's fields by name and as text, so that patches and history need no code
 * per field. A name is looked up first among the members that may be null, then among those that
 * always hold a value. diff_tasks walks editable_fields and compares the texts of both tasks. A
 * new field must therefore be added to that list and to one of the two lookups; if it is in the
 * list alone, both sides read as null and its changes go unseen.
 */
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
  // The null is cast because an auto return type needs the same pointer type from every return,
  // const or not.
  return static_cast<Member>(nullptr);
}

// Calls fn with a pointer to the named member that always has a value (a text or a named value).
template <class T, class F>
void with_required_member(T& t, std::string_view field, F&& fn) {
  // The members differ in type, so fn must accept a pointer to any of them; for an unknown name it
  // is not called at all.
  if (field == "title") fn(&t.title);
  if (field == "due_granularity") fn(&t.due_granularity);
  if (field == "priority") fn(&t.priority);
  if (field == "status") fn(&t.status);
  if (field == "origin") fn(&t.origin);
}

std::string as_text(const std::string& v) { return v; }
template <class E>
std::string as_text(E v) {
  return std::string(to_string(v));
}

void assign(std::string* member, const std::string& text) { *member = text; }
template <class E>
void assign(E* member, const std::string& text) {
  // A word that names no value of E leaves the member as it was.
  if (auto v = from_string<E>(text)) *member = *v;
}

}  // namespace

const std::vector<std::string_view>& editable_fields() {
  static const std::vector<std::string_view> fields = {"title",           "description", "assignee_name", "due_date",
                                                       "due_granularity", "priority",    "status",        "origin"};
  return fields;
}

std::optional<std::string> field_value(const Task& t, std::string_view field) {
  // nullopt means either a null field or an unknown name; the caller cannot tell the two apart.
  if (auto* m = optional_member(t, field)) return *m;
  std::optional<std::string> out;
  with_required_member(t, field, [&](const auto* m) { out = as_text(*m); });
  return out;
}

void set_field_value(Task& t, std::string_view field, const std::optional<std::string>& value) {
  if (auto* m = optional_member(t, field)) {
    *m = value;
  } else if (value) {
    with_required_member(t, field, [&](auto* m) { assign(m, *value); });
  }
}

std::vector<FieldChange> diff_tasks(const Task& before, const Task& after) {
  std::vector<FieldChange> out;
  for (auto field : editable_fields()) {
    auto b = field_value(before, field);
    auto a = field_value(after, field);
    // b and a are moved out only after the comparison, into the old and the new value of the
    // entry.
    if (b != a) out.push_back(FieldChange{std::string(field), std::move(b), std::move(a)});
  }
  return out;
}

}  // namespace tessaly::domain
