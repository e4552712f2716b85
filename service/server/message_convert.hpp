#pragma once
// Beast messages <-> the core's transport-independent records, and the limits every request must keep.
#include <boost/beast/http.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "config.hpp"
#include "http/message.hpp"

namespace tessaly::server {

namespace bhttp = boost::beast::http;
using BeastRequest = bhttp::request<bhttp::string_body>;
// The body is a view of `owner`, so a remembered answer goes to the socket straight from the cache, in one
// gathered write with the header.
struct BeastResponse : bhttp::response<bhttp::span_body<const char>> {
  std::shared_ptr<const std::string> owner;
};

// Sets the header and body limits of a fresh request parser.
void apply_limits(bhttp::request_parser<bhttp::string_body>& parser, const Limits& limits);

// A parse or read failure as the error the client is told about (400, 413 or 431).
Error error_for_parse_failure(const boost::system::error_code& ec, const Limits& limits);

// Checks what the parser cannot: the number of header fields.
Status check_header(const BeastRequest& request, const Limits& limits);

// Splits the target into path and query; refuses targets that are not origin-form ("/...").
Result<http::Request> to_request(BeastRequest&& request, std::string remote);

BeastResponse to_beast(http::Response&& response, unsigned version, bool keep_alive, bool head);

// Parses one complete request from raw bytes with the same limits (used by the fuzz target and tests).
Result<http::Request> parse_request(std::string_view bytes, const Limits& limits);

}  // namespace tessaly::server
