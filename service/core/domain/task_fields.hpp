#pragma once
// The fields of a task that changes touch, as the history writes them: by name, as text (null as null).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/history_store.hpp"
#include "domain/records.hpp"

namespace tessaly::domain {

// In the order their entries are written.
const std::vector<std::string_view>& editable_fields();
std::optional<std::string> field_value(const Task& t, std::string_view field);
// Unknown names are ignored; a null for a required field leaves it as it is.
void set_field_value(Task& t, std::string_view field, const std::optional<std::string>& value);
std::vector<FieldChange> diff_tasks(const Task& before, const Task& after);

}  // namespace tessaly::domain
