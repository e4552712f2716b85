#pragma once
// Reads a JSON request body field by field, collecting every field error so that one 422 names them all.
// Usage:
//   auto body = BodyReader::parse(ctx.request.body); if (!body) return body.take_error();
//   auto title = body->required_string("title", 1, 100);
//   auto date  = body->optional_date("due_date");
//   if (auto st = body->finish(); !st) return st.take_error();
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "common/date.hpp"
#include "common/result.hpp"
#include "common/vocabulary.hpp"

namespace tessaly::api {

class BodyReader {
 public:
  // 400 bad_request when the body is empty, not UTF-8, not JSON, or not an object.
  static Result<BodyReader> parse(std::string_view body);

  // Strings are trimmed of surrounding white space; length limits count code points after trimming. Stored
  // strings (these two kinds) may not contain U+0000.
  // A missing or null required field, a wrong type or a length out of range is recorded as a field error
  // (message in Chinese) and gives an empty value.
  std::string required_string(std::string_view key, std::size_t min_len, std::size_t max_len);
  // Absent or null -> nullopt; blank after trimming -> nullopt when blank_is_null, else "".
  std::optional<std::string> optional_string(std::string_view key, std::size_t max_len, bool blank_is_null = true);
  // Untrimmed, unlimited except by the body limit: a meeting's source text.
  std::string raw_text(std::string_view key, bool required = true);
  std::int64_t required_int(std::string_view key, std::int64_t min, std::int64_t max);
  std::optional<std::int64_t> optional_int(std::string_view key, std::int64_t min, std::int64_t max);
  double required_number(std::string_view key, double min, double max);
  bool required_bool(std::string_view key);
  std::optional<Date> optional_date(std::string_view key);  // "YYYY-MM-DD" naming a real day, or null/absent
  // One of allowed; absent -> fallback when given, else a field error.
  std::string one_of(std::string_view key, const std::vector<std::string_view>& allowed,
                     std::optional<std::string_view> fallback = std::nullopt);
  // The same for a named value (common/vocabulary.hpp); absent gives fallback.
  template <class E>
  E one_of(std::string_view key, E fallback) {
    return from_string_or(one_of(key, names_of<E>(), to_string(fallback)), fallback);
  }
  // A required named value; a field error (and the first value) when absent or unknown.
  template <class E>
  E one_of(std::string_view key) {
    return from_string_or(one_of(key, names_of<E>()), E{});
  }

  bool has(std::string_view key) const;      // present (null included)
  bool is_null(std::string_view key) const;  // present and null
  void add_error(std::string field, std::string message);

  // ok when no field error was recorded, otherwise 422 validation_error with every field.
  Status finish() const;

  const boost::json::object& object() const { return object_; }

 private:
  explicit BodyReader(boost::json::object object) : object_(std::move(object)) {}
  boost::json::object object_;
  std::vector<FieldError> errors_;
};

}  // namespace tessaly::api
