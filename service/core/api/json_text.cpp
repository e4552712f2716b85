/*
 * Writes a JSON value as text by walking it recursively and appending to one string. Objects and
 * arrays are punctuated here so that reals nested in them reach number_text, while strings and the
 * other scalars are left to Boost.JSON. The recursion goes as deep as the value is nested.
 */
#include "api/json_text.hpp"

#include <boost/json.hpp>
#include <charconv>
#include <cmath>

namespace tessaly::api {
namespace {

namespace json = boost::json;

// The serializer adds the quotes and escapes and hands out the text in pieces of at most 512
// bytes, hence the loop until it is done.
void append_string(std::string& out, json::string_view s) {
  json::serializer sr;
  sr.reset(s);
  char buf[512];
  while (!sr.done()) out.append(sr.read(buf, sizeof buf));
}

void append(std::string& out, const json::value& v) {
  switch (v.kind()) {
    case json::kind::object: {
      out += '{';
      bool first = true;
      for (const auto& [k, item] : v.get_object()) {
        if (!first) out += ',';
        first = false;
        append_string(out, k);
        out += ':';
        append(out, item);
      }
      out += '}';
      return;
    }
    case json::kind::array: {
      out += '[';
      bool first = true;
      for (const auto& item : v.get_array()) {
        if (!first) out += ',';
        first = false;
        append(out, item);
      }
      out += ']';
      return;
    }
    case json::kind::string:
      append_string(out, v.get_string());
      return;
    case json::kind::double_:
      out += number_text(v.get_double());
      return;
    default:  // null, bool, integers: Boost.JSON's own forms are already plain
      out += json::serialize(v);
      return;
  }
}

}  // namespace

std::string number_text(double v) {
  // JSON has no form for NaN or infinity.
  if (!std::isfinite(v)) return "null";
  char buf[32];
  // Without a precision, to_chars gives the shortest text that reads back exactly, independent of
  // locale; it still uses an exponent where that is shorter, as in 1e+30.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc{}) return "null";
  return std::string(buf, end);
}

std::string json_text(const boost::json::value& value) {
  std::string out;
  out.reserve(256);
  append(out, value);
  return out;
}

}  // namespace tessaly::api
