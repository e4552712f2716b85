#pragma once
// The codes an Error carries. api/error_response.cpp gives each its HTTP status; a code missing there
// fails to compile.
#include <string_view>

#include "common/vocabulary.hpp"

namespace tessaly {

enum class ErrorCode {
  bad_request,
  unauthorized,
  invalid_credentials,
  invalid_code,
  not_found,
  email_not_found,
  method_not_allowed,
  timeout,
  email_taken,
  nothing_to_undo,
  too_large,
  validation_error,
  text_mismatch,
  too_many_requests,
  headers_too_large,
  mail_unavailable,
  unavailable,
  internal,
  not_implemented,
  code_used_up,
};

constexpr std::string_view to_string(ErrorCode code) {
  switch (code) {
    case ErrorCode::bad_request:
      return "bad_request";
    case ErrorCode::unauthorized:
      return "unauthorized";
    case ErrorCode::invalid_credentials:
      return "invalid_credentials";
    case ErrorCode::invalid_code:
      return "invalid_code";
    case ErrorCode::not_found:
      return "not_found";
    case ErrorCode::email_not_found:
      return "email_not_found";
    case ErrorCode::method_not_allowed:
      return "method_not_allowed";
    case ErrorCode::timeout:
      return "timeout";
    case ErrorCode::email_taken:
      return "email_taken";
    case ErrorCode::nothing_to_undo:
      return "nothing_to_undo";
    case ErrorCode::too_large:
      return "too_large";
    case ErrorCode::validation_error:
      return "validation_error";
    case ErrorCode::text_mismatch:
      return "text_mismatch";
    case ErrorCode::too_many_requests:
      return "too_many_requests";
    case ErrorCode::headers_too_large:
      return "headers_too_large";
    case ErrorCode::mail_unavailable:
      return "mail_unavailable";
    case ErrorCode::unavailable:
      return "unavailable";
    case ErrorCode::internal:
      return "internal";
    case ErrorCode::not_implemented:
      return "not_implemented";
    case ErrorCode::code_used_up:
      return "code_used_up";
  }
  return {};
}

template <>
inline constexpr std::size_t kNameCount<ErrorCode> = 20;
static_assert(names_every_value<ErrorCode>());

}  // namespace tessaly
