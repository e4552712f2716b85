#pragma once
// One line per request on stderr: method, path (never the query), status, duration. Bodies, headers,
// tokens and codes are never written.
#include <chrono>
#include <string>
#include <string_view>

namespace tessaly::server {

std::string format_request_log(std::string_view method, std::string_view path, int status,
                               std::chrono::steady_clock::duration duration);
void write_log_line(const std::string& line);  // adds the newline; safe from any thread

}  // namespace tessaly::server
