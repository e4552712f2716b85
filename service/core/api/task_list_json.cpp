#include "api/task_list_json.hpp"

#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <charconv>

#include "api/json_text.hpp"
#include "common/date.hpp"

namespace tessaly::api {
namespace {

namespace json = boost::json;
using namespace std::string_view_literals;

// A task's record is about 300 bytes; reserving for more than a few hundred would keep memory a short page
// never uses (the remembered answer keeps the text's whole capacity).
constexpr std::size_t kBytesPerTask = 384;
constexpr std::int64_t kMostReserved = 256;

constexpr std::array<bool, 256> kNeedsEscape = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
  table['"'] = true;
  table['\\'] = true;
  return table;
}();

bool needs_escape(std::string_view v) {
  for (char c : v) {
    if (kNeedsEscape[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

// Strings go through Boost.JSON's own serializer and reals through number_text, so the bytes match json_text.
void put_text(std::string& out, std::string_view v) {
  // Most values need no escape, and for those the serializer writes the bytes as they are: copy them.
  if (!needs_escape(v)) {
    out += '"';
    out.append(v);
    out += '"';
    return;
  }
  json::serializer serializer;
  serializer.reset(json::string_view(v.data(), v.size()));
  char buf[512];
  while (!serializer.done()) out.append(serializer.read(buf, sizeof buf));
}

void put_opt_text(std::string& out, const std::optional<std::string_view>& v) {
  if (v)
    put_text(out, *v);
  else
    out.append("null"sv);
}

// Vocabulary words are plain lower-case names: nothing in them is ever escaped.
template <class E>
void put_word(std::string& out, E value) {
  out += '"';
  out.append(to_string(value));
  out += '"';
}

void put_integer(std::string& out, std::int64_t v) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

// The keys in task_json's order, each with the punctuation before it, so a field costs one append.
void write_task(std::string& out, const domain::TaskView& t) {
  out.append("{\"id\":"sv);
  put_integer(out, t.id);
  out.append(",\"title\":"sv);
  put_text(out, t.title);
  out.append(",\"description\":"sv);
  put_opt_text(out, t.description);
  out.append(",\"assignee_name\":"sv);
  put_opt_text(out, t.assignee_name);
  out.append(",\"due_date\":"sv);
  put_opt_text(out, t.due_date);
  out.append(",\"due_granularity\":"sv);
  put_word(out, t.due_granularity);
  out.append(",\"priority\":"sv);
  put_word(out, t.priority);
  out.append(",\"status\":"sv);
  put_word(out, t.status);
  out.append(",\"confidence\":"sv);
  out.append(number_text(t.confidence));
  out.append(",\"origin\":"sv);
  put_word(out, t.origin);
  out.append(",\"evidence_count\":"sv);
  put_integer(out, t.evidence_count);
  out.append(",\"updated_at\":\""sv);
  out.append(format_iso_millis(t.updated_at));
  out.append("\",\"source\":"sv);
  put_word(out, t.source);
  out.append(",\"meeting_title\":"sv);
  put_opt_text(out, t.meeting_title);
  out.append(",\"meeting_id\":"sv);
  if (t.meeting_id)
    put_integer(out, *t.meeting_id);
  else
    out.append("null"sv);
  out += '}';
}

}  // namespace

TaskListWriter::TaskListWriter(std::int64_t expected_items) {
  out_.reserve(64 +
               static_cast<std::size_t>(std::clamp<std::int64_t>(expected_items, 0, kMostReserved)) * kBytesPerTask);
  out_.append("{\"items\":["sv);
}

void TaskListWriter::add(const domain::TaskView& task) {
  if (!first_) out_ += ',';
  first_ = false;
  write_task(out_, task);
}

std::string TaskListWriter::finish(std::optional<std::int64_t> total) && {
  out_ += ']';
  if (total) {
    out_.append(",\"total\":"sv);
    put_integer(out_, *total);
  }
  out_ += '}';
  return std::move(out_);
}

std::string task_list_json(const std::vector<domain::Task>& items, std::optional<std::int64_t> total) {
  TaskListWriter writer(static_cast<std::int64_t>(items.size()));
  for (const auto& t : items) writer.add(domain::view_of(t));
  return std::move(writer).finish(total);
}

}  // namespace tessaly::api
