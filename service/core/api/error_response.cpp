/*
 * Builds JSON responses and turns an Error into one. The error's code is looked up in a constant
 * table that gives the status and the form of the detail, and error_response then writes that
 * detail as fixed text, as the plain message or as an object with field errors. Both json_response
 * overloads end in the same headers, since the shared-body one starts from the other.
 */
#include "api/error_response.hpp"
#include "api/json_text.hpp"

#include <boost/json.hpp>
#include <string_view>

namespace tessaly::api {
namespace {

// detail_as_text: the UI shows these as a plain message (a string detail), the others as {code, message}.
struct Mapping {
  std::string_view code;
  int status;
  bool detail_as_text;
};

// A code that is not listed here is answered as 500 with its message hidden, so a new error code
// needs its own row.
constexpr Mapping kMappings[] = {
    {"bad_request", 400, false},        {"unauthorized", 401, true},       {"invalid_credentials", 401, true},
    {"invalid_code", 401, true},        {"not_found", 404, false},         {"email_not_found", 404, false},
    {"method_not_allowed", 405, false}, {"timeout", 408, false},           {"email_taken", 409, false},
    {"nothing_to_undo", 409, false},    {"too_large", 413, false},         {"validation_error", 422, false},
    {"text_mismatch", 422, false},      {"too_many_requests", 429, false}, {"headers_too_large", 431, false},
    {"mail_unavailable", 503, false},   {"unavailable", 503, false},       {"internal", 500, true},
};

// The reference points to static storage in both cases, so callers may keep it.
const Mapping& mapping_for(const std::string& code) {
  for (const auto& m : kMappings) {
    if (m.code == code) return m;
  }
  static constexpr Mapping internal{"internal", 500, true};
  return internal;
}

}  // namespace

int status_for(const Error& error) { return mapping_for(error.code).status; }

http::Response json_response(int status, std::string body) {
  http::Response r;
  r.status = status;
  r.body = std::move(body);
  r.set_header("Content-Type", "application/json; charset=utf-8");
  r.set_header("Cache-Control", "no-store");
  return r;
}

http::Response json_response(int status, std::shared_ptr<const std::string> body) {
  // Sets status and headers with an empty body; the text itself is carried by shared_body.
  http::Response r = json_response(status, std::string());
  r.shared_body = std::move(body);
  return r;
}

http::Response error_response(const Error& error) {
  const Mapping& m = mapping_for(error.code);
  boost::json::object body;
  // Tested before detail_as_text because the internal row has that flag set too: in the other
  // order its message would be sent out. Unknown codes also land here.
  if (m.status == 500) {
    // No internal detail leaves the service.
    body["detail"] = "服务内部错误";
  } else if (m.detail_as_text) {
    body["detail"] = error.message;
  } else {
    // Stays an empty array for errors without field problems, so this form has the fields key in
    // either case.
    boost::json::array fields;
    for (const auto& f : error.fields)
      fields.push_back(boost::json::object{{"field", f.field}, {"message", f.message}});
    body["detail"] =
        boost::json::object{{"code", error.code}, {"message", error.message}, {"fields", std::move(fields)}};
  }
  return json_response(m.status, json_text(body));
}

}  // namespace tessaly::api
