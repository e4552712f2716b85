#pragma once
// A small blocking HTTP/1.1 client over a loopback socket, with a deadline on every wait. Tests use it to
// talk to a real tessaly-service, including on purpose malformed or slow traffic.
#include <boost/json/value.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "http/message.hpp"

namespace tessaly::testing {

using namespace std::chrono_literals;

struct HttpReply {
  int status = 0;
  http::Headers headers;
  std::string body;

  // The body parsed as JSON; null when it is not JSON.
  boost::json::value json() const;
  std::optional<std::string> header(std::string_view name) const;
};

// One TCP connection to 127.0.0.1:port. Several requests may go over it (keep-alive).
class HttpConnection {
 public:
  HttpConnection(int port, std::chrono::milliseconds timeout = 120s);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  // Sends one request and reads its answer. Adds Host and Content-Length; `headers` come on top.
  HttpReply request(std::string_view method, std::string_view target, std::string_view body = {},
                    const http::Headers& headers = {});

  // Raw bytes, for traffic the client above would never produce. False when the peer has closed.
  bool send_raw(std::string_view bytes);
  // Reads one answer (head_only: the answer to a HEAD request). Throws on time-out or early close.
  HttpReply read_reply(bool head_only = false);
  // True when the peer closes the connection (orderly or reset) within `wait`.
  bool closed_within(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
  std::chrono::milliseconds timeout_;
  std::string pending_;  // bytes read past the previous answer
};

// Serialises a request as the client sends it.
std::string format_request(std::string_view method, std::string_view target, std::string_view body,
                           const http::Headers& headers, int port);

}  // namespace tessaly::testing
