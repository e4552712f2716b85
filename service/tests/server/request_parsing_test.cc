// Raw bytes -> request record under the server's limits: which inputs pass and which refusal each gets.
#include <gtest/gtest.h>

#include "message_convert.hpp"

namespace tessaly::server {
namespace {

// Host counts as a field too, so the result has n + 1 of them: many_headers(9) has ten, exactly
// the limit set below, and many_headers(10) has eleven and is refused.
std::string many_headers(int n) {
  std::string s = "GET /api/health HTTP/1.1\r\nHost: x\r\n";
  for (int i = 0; i < n; ++i) s += "X-H" + std::to_string(i) + ": v\r\n";
  return s + "\r\n";
}

TEST(RequestParsing, RefusalsByCode) {
  Limits limits;
  // The rows sit on both sides of this limit. A body of 64 bytes passes; a Content-Length of 65 is
  // refused although no body follows; and the chunk size 41 is hexadecimal for 65.
  limits.max_body_bytes = 64;
  // The 600-byte field exceeds this limit by itself. The eleven short fields take 127 bytes with
  // the request line, so their refusal can come just from the count.
  limits.max_header_bytes = 512;
  limits.max_header_count = 10;
  struct Case {
    const char* name;
    std::string bytes;
    const char* code;  // "" = accepted
  } cases[] = {
      {"plain get", "GET /api/health HTTP/1.1\r\nHost: x\r\n\r\n", ""},
      {"post with body", "POST /api/tasks HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}", ""},
      {"chunked body", "POST /api/tasks HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       ""},
      {"body at the limit", "POST /a HTTP/1.1\r\nContent-Length: 64\r\n\r\n" + std::string(64, 'x'), ""},
      {"nothing", "", "bad_request"},
      {"header only half", "GET / HTTP/1.1\r\nHost:", "bad_request"},
      {"garbage", "GARBAGE\r\n\r\n", "bad_request"},
      {"binary noise", std::string("\x16\x03\x01\x02\x00\x01\x00", 7), "bad_request"},
      {"bad version", "GET / HTTP/9\r\n\r\n", "bad_request"},
      {"bad content length", "POST /a HTTP/1.1\r\nContent-Length: abc\r\n\r\n", "bad_request"},
      {"two content lengths", "POST /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", "bad_request"},
      {"truncated body", "POST /a HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", "bad_request"},
      {"absolute-form target", "GET http://x/api/health HTTP/1.1\r\n\r\n", "bad_request"},
      {"declared body over the limit", "POST /a HTTP/1.1\r\nContent-Length: 65\r\n\r\n", "too_large"},
      {"chunked body over the limit",
       "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n41\r\n" + std::string(65, 'x') + "\r\n0\r\n\r\n",
       "too_large"},
      {"header too large", "GET / HTTP/1.1\r\nX-Big: " + std::string(600, 'a') + "\r\n\r\n", "headers_too_large"},
      {"ten header fields", many_headers(9), ""},
      {"too many header fields", many_headers(10), "headers_too_large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = parse_request(c.bytes, limits);
    // The code is a char pointer, and viewing it as text makes this a test of its content and not
    // of its address.
    if (std::string_view(c.code).empty()) {
      EXPECT_TRUE(parsed.ok()) << to_string(parsed.error().code);
    } else {
      // Fatal, because error() is read on the next line and exists just for a refused request.
      ASSERT_FALSE(parsed.ok());
      EXPECT_EQ(to_string(parsed.error().code), c.code);
    }
  }
}

TEST(RequestParsing, SplitsTargetAndKeepsHeadersAndBody) {
  auto parsed = parse_request(
      "PATCH /api/tasks/7?status=pending&q=a+b HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer t\r\n"
      "Content-Length: 13\r\n\r\n{\"title\":\"x\"}",
      Limits{});
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed->method, "PATCH");
  EXPECT_EQ(parsed->path, "/api/tasks/7");
  // The target is split at the question mark and the query is kept as sent: the plus sign is not
  // decoded to a space here.
  EXPECT_EQ(parsed->query, "status=pending&q=a+b");
  // The lookup uses lower case while the request wrote "Authorization", so names must match
  // without regard to case.
  EXPECT_EQ(parsed->header("authorization").value_or(""), "Bearer t");
  EXPECT_EQ(parsed->body, "{\"title\":\"x\"}");
}

TEST(RequestParsing, HeadAnswerKeepsLengthWithoutBody) {
  http::Response r;
  r.body = "hello";
  r.set_header("Content-Length", "999");  // the core's framing headers are replaced by ours
  // Converts a copy, because r is needed again for the GET below. The arguments after it are the
  // HTTP version in Beast's form (11 means 1.1), whether to keep the connection, and whether this
  // answers a HEAD.
  auto head = to_beast(http::Response(r), 11, true, true);
  // Five is the size of "hello", so the 999 set above is gone. A HEAD answer states the length
  // that the GET would send.
  EXPECT_EQ(head[bhttp::field::content_length], "5");
  EXPECT_TRUE(head.body().empty());
  auto get = to_beast(std::move(r), 11, false, false);
  EXPECT_EQ(std::string_view(get.body().data(), get.body().size()), "hello");
  EXPECT_FALSE(get.keep_alive());
}

TEST(RequestParsing, SharedBodyIsSentFromTheSharedString) {
  auto text = std::make_shared<const std::string>("{\"items\":[]}");
  http::Response r;
  r.shared_body = text;
  // With both bodies set, the shared one has to win for the content and for the length.
  r.body = "ignored";
  auto get = to_beast(http::Response(r), 11, true, false);
  EXPECT_EQ(get[bhttp::field::content_length], std::to_string(text->size()));
  // Comparing addresses is what proves that the text was not copied; equal content would not show
  // it. The local pointer keeps the string alive meanwhile.
  EXPECT_EQ(get.body().data(), text->data());  // no copy on the way to the socket
  EXPECT_EQ(get.body().size(), text->size());
  auto head = to_beast(std::move(r), 11, true, true);
  EXPECT_EQ(head[bhttp::field::content_length], std::to_string(text->size()));
  EXPECT_TRUE(head.body().empty());
}

}  // namespace
}  // namespace tessaly::server
