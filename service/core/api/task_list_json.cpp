#include "api/task_list_json.hpp"
#include "api/json_text.hpp"

#include <algorithm>
#include <boost/json.hpp>
#include <charconv>
#include <chrono>

#include "common/date.hpp"

namespace tessaly::api {
namespace {

namespace json = boost::json;

// Strings go through Boost.JSON's own serializer and reals through number_text, so the bytes match json_text.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void raw(std::string_view text) { out_.append(text); }
  void key(std::string_view name) {
    out_ += first_ ? '{' : ',';
    first_ = false;
    out_ += '"';
    out_.append(name);
    out_ += "\":";
  }
  void end_object() {
    out_ += first_ ? "{}" : "}";
    first_ = true;
  }
  void integer(std::int64_t v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, end);
  }
  void real(double v) { out_ += number_text(v); }
  void text(std::string_view v) {
    // Most values need no escape, and for those the serializer writes the bytes as they are: copy them.
    if (std::none_of(v.begin(), v.end(), needs_escape)) {
      out_ += '"';
      out_.append(v);
      out_ += '"';
      return;
    }
    serializer_.reset(json::string_view(v.data(), v.size()));
    drain();
  }
  void opt_text(const std::optional<std::string>& v) {
    if (!v) return raw("null");
    text(*v);
  }

 private:
  static bool needs_escape(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\'; }

  void drain() {
    char buf[512];
    while (!serializer_.done()) out_.append(serializer_.read(buf, sizeof buf));
  }

  std::string& out_;
  bool first_ = true;
  json::serializer serializer_;
};

void write_task(Writer& w, const domain::Task& t) {
  w.key("id");
  w.integer(t.id);
  w.key("title");
  w.text(t.title);
  w.key("description");
  w.opt_text(t.description);
  w.key("assignee_name");
  w.opt_text(t.assignee_name);
  w.key("due_date");
  w.opt_text(t.due_date);
  w.key("due_granularity");
  w.text(to_string(t.due_granularity));
  w.key("priority");
  w.text(to_string(t.priority));
  w.key("status");
  w.text(to_string(t.status));
  w.key("confidence");
  w.real(t.confidence);
  w.key("origin");
  w.text(to_string(t.origin));
  w.key("evidence_count");
  w.integer(t.evidence_count);
  w.key("updated_at");
  w.text(format_iso_millis(t.updated_at));
  w.key("source");
  w.text(to_string(t.source));
  w.key("meeting_title");
  w.opt_text(t.meeting_title);
  w.key("meeting_id");
  if (t.meeting_id)
    w.integer(*t.meeting_id);
  else
    w.raw("null");
  w.end_object();
}

}  // namespace

std::string task_list_json(const std::vector<domain::Task>& items, std::optional<std::int64_t> total) {
  std::string out;
  // A task's record is about 300 bytes; one reservation covers nearly every list.
  out.reserve(64 + items.size() * 384);
  Writer w(out);
  w.raw("{\"items\":[");
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) w.raw(",");
    write_task(w, items[i]);
  }
  w.raw("]");
  if (total) {
    w.raw(",\"total\":");
    w.integer(*total);
  }
  w.raw("}");
  return out;
}

}  // namespace tessaly::api
