/*
 * Talks HTTP/1.1 over a blocking loopback socket, polling before each send and receive. request()
 * has format_request build the text, send_raw write it and read_reply parse the answer; a test can
 * also call the last two itself to control the exact bytes. Bytes received beyond one answer stay
 * in pending_ and are the first input of the next read_reply, so answers on a connection are read
 * in the order they arrive.
 */
#include "http_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/beast/http.hpp>
#include <boost/json/parse.hpp>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tessaly::testing {
namespace bhttp = boost::beast::http;
using Clock = std::chrono::steady_clock;

boost::json::value HttpReply::json() const {
  boost::system::error_code ec;
  // The error_code overload reports bad JSON without throwing. A body that is the literal null
  // gives the same result as a failed parse, so check the kind of the value before using it.
  auto v = boost::json::parse(body, ec);
  return ec ? boost::json::value() : v;
}

std::optional<std::string> HttpReply::header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    // The first match wins; when a field is repeated, the later values are reachable only through
    // headers.
    if (http::iequals(k, name)) return v;
  }
  return std::nullopt;
}

namespace {

int connect_loopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // close() may overwrite errno, so it is saved for the message first.
    int err = errno;
    ::close(fd);
    throw std::runtime_error("connect to 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(err));
  }
  // Without TCP_NODELAY the kernel may hold back a small write until earlier data is acknowledged,
  // which would distort the timing of piecemeal traffic.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Waits for `events` on fd until the deadline; false on time-out.
bool wait_for(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    // Recomputed each round, so an interrupted poll does not extend the wait. The cast drops
    // fractions: 0.9 ms left counts as 0 and is a time-out.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, static_cast<int>(left));
    // An error or hang-up also makes poll return above zero; the caller's next send or recv then
    // reports it.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

}  // namespace

std::string format_request(std::string_view method, std::string_view target, std::string_view body,
                           const http::Headers& headers, int port) {
  std::string out;
  out.append(method).append(" ").append(target).append(" HTTP/1.1\r\n");
  // The caller's headers are scanned before anything is added, so a given Host or length header
  // replaces the default, even with a deliberately wrong value.
  bool has_host = false, has_length = false;
  for (const auto& [k, v] : headers) {
    has_host = has_host || http::iequals(k, "Host");
    has_length = has_length || http::iequals(k, "Content-Length") || http::iequals(k, "Transfer-Encoding");
  }
  if (!has_host) out.append("Host: 127.0.0.1:").append(std::to_string(port)).append("\r\n");
  for (const auto& [k, v] : headers) out.append(k).append(": ").append(v).append("\r\n");
  // An empty POST gets "Content-Length: 0", an empty GET gets no length, and a GET with a 5-byte
  // body gets "Content-Length: 5".
  if (!has_length && (!body.empty() || method == "POST" || method == "PATCH" || method == "PUT"))
    out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
  out.append("\r\n").append(body);
  return out;
}

HttpConnection::HttpConnection(int port, std::chrono::milliseconds timeout)
    : fd_(connect_loopback(port)), timeout_(timeout) {}

HttpConnection::~HttpConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool HttpConnection::send_raw(std::string_view bytes) {
  // One deadline covers the whole buffer, however many partial sends it takes.
  auto deadline = Clock::now() + timeout_;
  while (!bytes.empty()) {
    if (!wait_for(fd_, POLLOUT, deadline)) throw std::runtime_error("send timed out");
    // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE would by
    // default end the test process.
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

HttpReply HttpConnection::read_reply(bool head_only) {
  bhttp::response_parser<bhttp::string_body> parser;
  // Lets one put() go on from the header into the body.
  parser.eager(true);
  parser.body_limit(std::numeric_limits<std::uint64_t>::max());
  parser.header_limit(1024 * 1024);
  // A HEAD answer may announce a Content-Length but carries no body; without this the parser would
  // wait for bytes that never come.
  if (head_only) parser.skip(true);
  auto deadline = Clock::now() + timeout_;
  boost::system::error_code ec;
  for (;;) {
    // Leftovers from the previous answer are parsed before the socket is read. Stopping at
    // is_done() leaves the start of a following answer in pending_.
    while (!pending_.empty() && !parser.is_done()) {
      std::size_t used = parser.put(boost::asio::buffer(pending_), ec);
      if (ec == bhttp::error::need_more) {
        ec = {};
        break;
      }
      if (ec) throw std::runtime_error("bad answer from the service: " + ec.message());
      pending_.erase(0, used);
      if (used == 0) break;
    }
    if (parser.is_done()) break;
    if (!wait_for(fd_, POLLIN, deadline)) throw std::runtime_error("no answer from the service in time");
    char buf[16384];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    // Closing is a valid end for an answer with neither a length nor chunked coding, and put_eof
    // accepts it. If a Content-Length promised more bytes, put_eof sets an error and this throws.
    if (n <= 0) {
      if (!parser.got_some()) throw std::runtime_error("the service closed the connection without answering");
      parser.put_eof(ec);
      if (ec || !parser.is_done()) throw std::runtime_error("the service closed the connection before answering");
      break;
    }
    pending_.append(buf, static_cast<std::size_t>(n));
  }
  HttpReply reply;
  const auto& msg = parser.get();
  reply.status = static_cast<int>(msg.result_int());
  for (const auto& field : msg)
    reply.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  reply.body = msg.body();
  return reply;
}

HttpReply HttpConnection::request(std::string_view method, std::string_view target, std::string_view body,
                                  const http::Headers& headers) {
  // The object does not store its port, so it is read back from the socket for the Host header.
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  ::getpeername(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  if (!send_raw(format_request(method, target, body, headers, ntohs(addr.sin_port))))
    throw std::runtime_error("the service closed the connection");
  return read_reply(method == "HEAD");
}

bool HttpConnection::closed_within(std::chrono::milliseconds wait) {
  auto deadline = Clock::now() + wait;
  char buf[4096];
  for (;;) {
    if (!wait_for(fd_, POLLIN, deadline)) return false;
    // Bytes read here are dropped, not kept in pending_, so a reply wanted by the test must be
    // read before this call.
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return true;  // reset
    }
    // Any answer bytes (an error reply before the close) are skipped.
  }
}

}  // namespace tessaly::testing
