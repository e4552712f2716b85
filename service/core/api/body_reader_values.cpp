// BodyReader's reads of numbers, flags, dates and choices.
#include <cmath>
#include "api/json_text.hpp"

#include "api/body_reader.hpp"
#include "common/utf8.hpp"
#include "common/white_space.hpp"

namespace tessaly::api {
namespace {

namespace json = boost::json;

const char* const kRequired = "此项为必填项";

std::string range_message(std::int64_t min, std::int64_t max) {
  return "应为 " + std::to_string(min) + " 到 " + std::to_string(max) + " 之间的整数";
}

// A JSON integer as int64, when it is one and fits.
std::optional<std::int64_t> as_int64(const json::value& v, bool& out_of_range) {
  out_of_range = false;
  if (v.is_int64()) return v.get_int64();
  // Boost.JSON's parser uses uint64 only for integers above the int64 maximum, so
  // 9223372036854775808 is a whole number out of range. A real such as 3.0 takes the last return
  // instead, and the caller reports it as not an integer.
  if (v.is_uint64()) {
    out_of_range = true;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// Both bounds are inclusive. nullopt means either absent or refused; only the refused case leaves
// an error behind.
std::optional<std::int64_t> BodyReader::optional_int(std::string_view key, std::int64_t min, std::int64_t max) {
  const auto* v = object_.if_contains(key);
  if (!v || v->is_null()) return std::nullopt;
  bool out_of_range = false;
  const auto value = as_int64(*v, out_of_range);
  if (!value) {
    add_error(std::string(key), out_of_range ? range_message(min, max) : "应为整数");
    return std::nullopt;
  }
  if (*value < min || *value > max) {
    add_error(std::string(key), range_message(min, max));
    return std::nullopt;
  }
  return value;
}

std::int64_t BodyReader::required_int(std::string_view key, std::int64_t min, std::int64_t max) {
  if (!has(key) || is_null(key)) {
    add_error(std::string(key), kRequired);
    return 0;
  }
  // Presence is settled above, so a nullopt here means optional_int has already recorded an error.
  // The 0 is then only a filler and may lie outside min and max, so results must not be used
  // before finish() passes.
  return optional_int(key, min, max).value_or(0);
}

double BodyReader::required_number(std::string_view key, double min, double max) {
  const auto* v = object_.if_contains(key);
  if (!v || v->is_null()) {
    add_error(std::string(key), kRequired);
    return 0.0;
  }
  double value = 0.0;
  // All three number kinds are accepted, so 1 and 1.0 read the same. Integers beyond 2^53 may be
  // rounded by the conversion to double.
  if (v->is_double())
    value = v->get_double();
  else if (v->is_int64())
    value = static_cast<double>(v->get_int64());
  else if (v->is_uint64())
    value = static_cast<double>(v->get_uint64());
  else {
    add_error(std::string(key), "应为数字");
    return 0.0;
  }
  // NaN compares false with both bounds, so the range tests alone would let it through.
  if (!std::isfinite(value) || value < min || value > max) {
    // number_text keeps the bounds short: 0.0 and 1.0 appear as 0 and 1.
    add_error(std::string(key), "应在 " + number_text(min) + " 到 " + number_text(max) + " 之间");
    return 0.0;
  }
  return value;
}

bool BodyReader::required_bool(std::string_view key) {
  const auto* v = object_.if_contains(key);
  if (!v || v->is_null()) {
    add_error(std::string(key), kRequired);
    return false;
  }
  // No conversion is tried: 0, 1 and "true" are refused.
  if (!v->is_bool()) {
    add_error(std::string(key), "应为 true 或 false");
    return false;
  }
  return v->get_bool();
}

std::optional<Date> BodyReader::optional_date(std::string_view key) {
  const auto* v = object_.if_contains(key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) {
    add_error(std::string(key), "应为 YYYY-MM-DD 格式的日期");
    return std::nullopt;
  }
  const std::string_view text = v->get_string();
  // Only the blank test uses trimmed text; anything else goes to parse_iso_date just as it was
  // sent.
  if (utf8::is_valid(text) && trim_white_space(text).empty()) return std::nullopt;  // the UI sends "" for "no date"
  auto date = parse_iso_date(text);
  if (!date) add_error(std::string(key), "不是有效的日期（应为 YYYY-MM-DD）");
  return date;
}

// Matching is exact, with no trimming or change of case. The fallback stands in for an absent or
// null field only: a wrong type or an unknown value is a field error even when a fallback is
// given.
std::string BodyReader::one_of(std::string_view key, const std::vector<std::string_view>& allowed,
                               std::optional<std::string_view> fallback) {
  const auto* v = object_.if_contains(key);
  if (!v || v->is_null()) {
    if (fallback) return std::string(*fallback);
    add_error(std::string(key), kRequired);
    return {};
  }
  if (v->is_string()) {
    const std::string_view text = v->get_string();
    for (auto a : allowed) {
      if (a == text) return std::string(a);
    }
  }
  std::string list;
  // The separator goes before the second and later names, so the choices a and b are listed as
  // "a、b".
  for (auto a : allowed) list += (list.empty() ? "" : "、") + std::string(a);
  add_error(std::string(key), "应为以下之一：" + list);
  return {};
}

}  // namespace tessaly::api
