#pragma once
// The one place where an internal Error becomes an HTTP status and an ErrorBody.
#include "common/result.hpp"
#include "http/message.hpp"

namespace tessaly::api {

int status_for(const Error& error);
http::Response error_response(const Error& error);
http::Response json_response(int status, std::string body);
// The same answer around a body that stays shared (a remembered list), so that it is never copied.
http::Response json_response(int status, std::shared_ptr<const std::string> body);

}  // namespace tessaly::api
