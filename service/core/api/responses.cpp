/*
 * The JSON overloads lead to the one taking a string, which sets the status, content type and
 * cache rule; the empty 204 is built apart and carries neither header.
 */
#include "api/responses.hpp"

#include "api/json_text.hpp"

namespace tessaly::api {

http::Response json_response(int status, std::string body) {
  http::Response r;
  r.status = status;
  r.body = std::move(body);
  r.set_header("Content-Type", "application/json; charset=utf-8");
  r.set_header("Cache-Control", "no-store");
  return r;
}

http::Response json_response(int status, std::shared_ptr<const std::string> body) {
  // The plain body stays empty here, as the text travels in shared_body alone.
  http::Response r = json_response(status, std::string());
  r.shared_body = std::move(body);
  return r;
}

http::Response json_ok(const boost::json::value& body, int status) { return json_response(status, json_text(body)); }

http::Response no_content() {
  http::Response r;
  r.status = 204;
  return r;
}

}  // namespace tessaly::api
