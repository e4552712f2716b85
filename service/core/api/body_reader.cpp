// BodyReader: parsing a body, reading strings, collecting field errors.
#include "api/body_reader.hpp"

#include "common/utf8.hpp"
#include "common/white_space.hpp"

namespace tessaly::api {
namespace {

namespace json = boost::json;

const char* const kRequired = "此项为必填项";
const char* const kNotText = "应为文本";
// Stored text never holds U+0000: PostgreSQL cannot keep it, and no title or name needs it.
const char* const kNulChar = "不能包含空字符";

bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Meant for a len already found outside the range. Zero has its own wording, so a blank title with
// a minimum of 1 is told it may not be empty, not that it needs 1 character.
std::string length_message(std::size_t min_len, std::size_t max_len, std::size_t len) {
  if (len == 0) return "不能为空";
  if (len < min_len) return "至少需要 " + std::to_string(min_len) + " 个字符";
  return "不能超过 " + std::to_string(max_len) + " 个字符";
}

}  // namespace

// Checks run from cheapest to most specific, and the first failure ends the parse with one
// bad_request. These are errors of the body as a whole, so they never enter errors_, which belongs
// to single fields.
Result<BodyReader> BodyReader::parse(std::string_view body) {
  if (body.empty()) return make_error(ErrorCode::bad_request, "请求体为空，应为 JSON 对象");
  if (!utf8::is_valid(body)) return make_error(ErrorCode::bad_request, "请求体不是有效的 UTF-8 文本");
  boost::system::error_code ec;
  json::parse_options options;
  options.max_depth = 64;
  // This overload reports bad syntax through ec instead of throwing, as it does for nesting deeper
  // than the 64 levels set above.
  json::value value = json::parse(body, ec, {}, options);
  if (ec) return make_error(ErrorCode::bad_request, "请求体不是有效的 JSON");
  if (!value.is_object()) return make_error(ErrorCode::bad_request, "请求体应为 JSON 对象");
  // The object is moved into the reader, which then owns it. Pointers and views taken by the read
  // methods point into that object, so results are copied out before they are returned.
  return BodyReader(std::move(value.get_object()));
}

bool BodyReader::has(std::string_view key) const { return object_.contains(key); }

bool BodyReader::is_null(std::string_view key) const {
  const auto* v = object_.if_contains(key);
  return v && v->is_null();
}

void BodyReader::add_error(std::string field, std::string message) {
  for (const auto& e : errors_) {
    if (e.field == field) return;  // the first problem of a field is the one worth showing
  }
  errors_.push_back(FieldError{std::move(field), std::move(message)});
}

// The checks go from presence to type, then content, then length, and the first that fails decides
// the message. With limits 1 and 100, "  ab " is trimmed to "ab" and counts 2, while "   " is
// trimmed to nothing and fails with length 0.
std::string BodyReader::required_string(std::string_view key, std::size_t min_len, std::size_t max_len) {
  const auto* v = object_.if_contains(key);
  if (!v || v->is_null()) {
    add_error(std::string(key), kRequired);
    return {};
  }
  // parse checked the raw body; this checks the decoded string, after JSON escapes were resolved.
  if (!v->is_string() || !utf8::is_valid(v->get_string())) {
    add_error(std::string(key), kNotText);
    return {};
  }
  const std::string_view text = trim_white_space(v->get_string());
  if (has_nul(text)) {
    add_error(std::string(key), kNulChar);
    return {};
  }
  const std::size_t len = utf8::length(text);
  if (len < min_len || len > max_len) {
    add_error(std::string(key), length_message(min_len, max_len, len));
    return {};
  }
  return std::string(text);
}

// Gives nullopt both for a field left out and for one that failed, so a caller can tell them apart
// only through finish().
std::optional<std::string> BodyReader::optional_string(std::string_view key, std::size_t max_len, bool blank_is_null) {
  const auto* v = object_.if_contains(key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string() || !utf8::is_valid(v->get_string())) {
    add_error(std::string(key), kNotText);
    return std::nullopt;
  }
  const std::string_view text = trim_white_space(v->get_string());
  if (has_nul(text)) {
    add_error(std::string(key), kNulChar);
    return std::nullopt;
  }
  // With blank_is_null false the result is an engaged optional holding "", which differs from
  // nullopt.
  if (text.empty()) return blank_is_null ? std::nullopt : std::optional<std::string>(std::string());
  if (utf8::length(text) > max_len) {
    add_error(std::string(key), "不能超过 " + std::to_string(max_len) + " 个字符");
    return std::nullopt;
  }
  return std::string(text);
}

// Only an absent or null field counts as missing: a present "" passes even when required is true.
std::string BodyReader::raw_text(std::string_view key, bool required) {
  const auto* v = object_.if_contains(key);
  if (!v || v->is_null()) {
    if (required) add_error(std::string(key), kRequired);
    return {};
  }
  if (!v->is_string() || !utf8::is_valid(v->get_string())) {
    add_error(std::string(key), kNotText);
    return {};
  }
  return std::string(v->get_string());
}

// The message names the first recorded field and, from two errors on, their number; the full list
// travels in the error's fields. errors_ is copied, so the reader stays usable after the call.
Status BodyReader::finish() const {
  if (errors_.empty()) return ok_status();
  const auto& first = errors_.front();
  std::string message = "提交的内容有误：" + first.field + " " + first.message;
  if (errors_.size() > 1) message += "（共 " + std::to_string(errors_.size()) + " 项）";
  return make_error(ErrorCode::validation_error, std::move(message), errors_);
}

}  // namespace tessaly::api
