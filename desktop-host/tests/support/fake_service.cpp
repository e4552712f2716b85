// A loopback stand-in for a remote meeting service, for the forwarding tests: echoes what arrived and
// answers fixed statuses. Prints its port on the first line and stops after --lifetime seconds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string json_text(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // Control bytes are dropped, not escaped, so a newline in a body is missing from the echo.
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
    // be dropped too.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

// headers holds the whole head, request line included; header_value relies on that when it starts
// behind the first line break.
struct Request {
  std::string method, target, headers, body;
};

bool read_request(int fd, Request& request) {
  std::string data;
  char buffer[4096];
  size_t header_end = std::string::npos;
  while ((header_end = data.find("\r\n\r\n")) == std::string::npos) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Zero is a closed connection; a negative result is an error or the receive timeout set in
    // main.
    if (n <= 0 || data.size() > 65536) return false;
    data.append(buffer, static_cast<size_t>(n));
  }
  const std::string head = data.substr(0, header_end);
  const auto first_space = head.find(' ');
  const auto second_space = head.find(' ', first_space + 1);
  // For "GET /api/echo HTTP/1.1" the spaces are at 3 and 13, so the target is the 9 characters
  // from 4.
  if (first_space == std::string::npos || second_space == std::string::npos) return false;
  request.method = head.substr(0, first_space);
  request.target = head.substr(first_space + 1, second_space - first_space - 1);
  request.headers = head;
  size_t length = 0;
  for (size_t at = 0; (at = head.find("\r\n", at)) != std::string::npos;) {
    at += 2;
    // On the last line find gives npos; the count is then huge and substr cuts it to the end of
    // the head.
    const auto line = std::string_view(head).substr(at, head.find("\r\n", at) - at);
    if (line.size() > 15 && strncasecmp(line.data(), "content-length:", 15) == 0) {
      // The copy gives strtoul the terminating null that a view lacks. No Content-Length leaves
      // length at 0, so no more is read.
      length = std::strtoul(std::string(line.substr(15)).c_str(), nullptr, 10);
    }
  }
  // The reads above may already have taken in part of the body, so only the rest is fetched.
  request.body = data.substr(header_end + 4);
  while (request.body.size() < length) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    request.body.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

std::string header_value(const std::string& head, std::string_view name) {
  for (size_t at = 0; (at = head.find("\r\n", at)) != std::string::npos;) {
    at += 2;
    const auto line = std::string_view(head).substr(at, head.find("\r\n", at) - at);
    // The colon must follow the name directly, so X-Test does not match a header X-Testing. A
    // missing header and an empty one both give an empty string.
    if (line.size() > name.size() && strncasecmp(line.data(), name.data(), name.size()) == 0 &&
        line[name.size()] == ':') {
      auto value = line.substr(name.size() + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      return std::string(value);
    }
  }
  return {};
}

void answer(int fd, const Request& request) {
  const auto question = request.target.find('?');
  const std::string path = request.target.substr(0, question);
  const std::string query = question == std::string::npos ? "" : request.target.substr(question + 1);
  int status = 404;
  std::string body = R"({"detail":{"code":"not_found","message":"没有这个地址"}})";
  if (path == "/api/echo") {
    const auto at = query.find("status=");
    // 7 is the length of "status=": the query "status=503" answers 503, and text that is not a
    // number gives 0.
    status = at == std::string::npos ? 200 : std::atoi(query.c_str() + at + 7);
    body = "{\"method\":" + json_text(request.method) + ",\"query\":" + json_text(query) +
           ",\"x_test\":" + json_text(header_value(request.headers, "X-Test")) +
           ",\"body\":" + json_text(request.body) + "}";
  } else if (path == "/api/status/401") {
    status = 401;
    body = R"({"detail":"登录已失效，请重新登录"})";
  } else if (path == "/api/status/422") {
    status = 422;
    body =
        R"({"detail":{"code":"validation_error","message":"标题不能为空","fields":[{"field":"title","message":"标题不能为空"}]}})";
  }
  const std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n" +
                            "X-Reply: fake\r\nX-Echo-Method: " + request.method +
                            "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                            body;
  (void)::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

}  // namespace

int main(int argc, char** argv) {
  int lifetime = 120;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--lifetime") lifetime = std::atoi(argv[i + 1]);
  }
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so the system picks a free one and getsockname reads it back into address.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    std::perror("fake-service");
    return 1;
  }
  std::printf("%d\n", ntohs(address.sin_port));
  // Into a pipe stdout is fully buffered; without the flush a test waiting for the port would get
  // nothing.
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(lifetime);
  while (std::chrono::steady_clock::now() < end) {
    pollfd waiting{listener, POLLIN, 0};
    // Waking every 500 ms lets the loop check its end time even when nobody connects.
    if (::poll(&waiting, 1, 500) <= 0) continue;
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) continue;
    // Connections are served one at a time, so a silent client would block the loop for good
    // without this receive limit.
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    Request request;
    if (read_request(fd, request)) answer(fd, request);
    ::close(fd);
  }
  return 0;
}
