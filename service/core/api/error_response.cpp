#include "api/error_response.hpp"
#include "api/json_text.hpp"

#include <boost/json.hpp>
#include <string_view>

namespace tessaly::api {
namespace {

// detail_as_text: the UI shows these as a plain message (a string detail), the others as {code, message}.
struct Mapping {
  int status;
  bool detail_as_text;
};

// A switch without default: a code added to ErrorCode and left out here fails to compile.
constexpr Mapping mapping_for(ErrorCode code) {
  switch (code) {
    case ErrorCode::bad_request:
      return {400, false};
    case ErrorCode::unauthorized:
    case ErrorCode::invalid_credentials:
    case ErrorCode::invalid_code:
      return {401, true};
    case ErrorCode::code_used_up:
      return {401, false};
    case ErrorCode::not_found:
    case ErrorCode::email_not_found:
      return {404, false};
    case ErrorCode::method_not_allowed:
      return {405, false};
    case ErrorCode::timeout:
      return {408, false};
    case ErrorCode::email_taken:
    case ErrorCode::nothing_to_undo:
      return {409, false};
    case ErrorCode::too_large:
      return {413, false};
    case ErrorCode::validation_error:
    case ErrorCode::text_mismatch:
      return {422, false};
    case ErrorCode::too_many_requests:
      return {429, false};
    case ErrorCode::headers_too_large:
      return {431, false};
    case ErrorCode::mail_unavailable:
    case ErrorCode::unavailable:
      return {503, false};
    case ErrorCode::internal:
      return {500, true};
    case ErrorCode::not_implemented:
      return {501, false};
  }
  return {500, true};
}

}  // namespace

int status_for(const Error& error) { return mapping_for(error.code).status; }

http::Response error_response(const Error& error) {
  const Mapping m = mapping_for(error.code);
  boost::json::object body;
  if (m.status == 500) {
    // No internal detail leaves the service.
    body["detail"] = "服务内部错误";
  } else if (m.detail_as_text) {
    body["detail"] = error.message;
  } else {
    boost::json::array fields;
    for (const auto& f : error.fields)
      fields.push_back(boost::json::object{{"field", f.field}, {"message", f.message}});
    body["detail"] =
        boost::json::object{{"code", to_string(error.code)}, {"message", error.message}, {"fields", std::move(fields)}};
  }
  return json_response(m.status, json_text(body));
}

}  // namespace tessaly::api
