#pragma once
// The successful answers of every route: JSON (never cached by a browser) and the empty 204.
#include <boost/json/value.hpp>
#include <memory>
#include <string>

#include "http/message.hpp"

namespace tessaly::api {

// body is JSON text already.
http::Response json_response(int status, std::string body);
// The same answer around a body that stays shared (a remembered list), so that it is never copied.
http::Response json_response(int status, std::shared_ptr<const std::string> body);
http::Response json_ok(const boost::json::value& body, int status = 200);
http::Response no_content();

}  // namespace tessaly::api
