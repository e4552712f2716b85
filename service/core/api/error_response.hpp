#pragma once
// The one place where an internal Error becomes an HTTP status and an ErrorBody.
#include "api/responses.hpp"
#include "common/result.hpp"
#include "http/message.hpp"

namespace tessaly::api {

int status_for(const Error& error);
http::Response error_response(const Error& error);

}  // namespace tessaly::api
