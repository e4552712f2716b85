// The real binary's transport: size limits, malformed input, slow clients and keep-alive, each refusal an
// ErrorBody, and the server still serving others afterwards.
#include <gtest/gtest.h>

#include <thread>

#include "support/server_process.hpp"

namespace tessaly::testing {
namespace {

// Yields the code from an ErrorBody. For other shapes it returns a marker in angle brackets, so
// that a failed comparison shows what came instead of stopping at a missing key.
std::string error_code_of(const HttpReply& reply) {
  auto body = reply.json();
  if (!body.is_object() || !body.as_object().contains("detail")) return "<no ErrorBody: " + reply.body + ">";
  const auto& detail = body.at("detail");
  if (detail.is_string()) return "<text detail>";
  return std::string(detail.at("code").as_string());
}

// One server process is shared by the tests of this suite, and TearDown asks it for a healthy
// answer after each of them. A test added here must therefore leave the server running.
class TransportTest : public ::testing::Test {
 protected:
  // Started by the suite and not by a static initialiser, so the process comes up when the first
  // of these tests is about to run.
  static void SetUpTestSuite() { server_ = new ServerProcess(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void TearDown() override {
    // Whatever a case did to its connection, the server keeps answering.
    EXPECT_EQ(server_->get("/api/health").status, 200);
  }
  static ServerProcess* server_;
};
ServerProcess* TransportTest::server_ = nullptr;

TEST_F(TransportTest, RefusalsCarryAnErrorBodyAndClose) {
  // Two ways to overdo the header: a single field of 20 KiB, and 150 short ones. The short ones
  // add up to about 2.3 KB, so that case aims at the number of fields and not at their size.
  const std::string big_header(20 * 1024, 'a');
  std::string many_fields;
  for (int i = 0; i < 150; ++i) many_fields += "X-Field-" + std::to_string(i) + ": v\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    const char* code;
  } cases[] = {
      {"declared body over 8 MiB",
       "POST /api/tasks HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
       "Content-Length: 8388609\r\n\r\n",
       413, "too_large"},
      {"one huge header", "GET /api/health HTTP/1.1\r\nHost: x\r\nX-Big: " + big_header + "\r\n\r\n", 431,
       "headers_too_large"},
      {"header flood", "GET /api/health HTTP/1.1\r\nHost: x\r\n" + many_fields + "\r\n", 431, "headers_too_large"},
      {"garbage", "GARBAGE\r\n\r\n", 400, "bad_request"},
      {"bad content length", "POST /api/tasks HTTP/1.1\r\nHost: x\r\nContent-Length: ten\r\n\r\n", 400, "bad_request"},
      {"bad chunk", "POST /api/tasks HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400,
       "bad_request"},
      // A coding the server cannot undo would otherwise be read as an empty body.
      {"gzip transfer coding", "POST /api/tasks HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\nabc", 501,
       "not_implemented"},
      {"gzip before chunked",
       "POST /api/tasks HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 501,
       "not_implemented"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new connection for each case, because a refusal is expected to close the one it came on.
    HttpConnection conn(server_->port(), 30s);
    ASSERT_TRUE(conn.send_raw(c.bytes));
    auto reply = conn.read_reply();
    // The declared length 8388609 is 8 * 1024 * 1024 + 1, one byte over the limit. No body is
    // sent, so the refusal has to come from the header alone.
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(error_code_of(reply), c.code);
    EXPECT_EQ(reply.header("Content-Type").value_or(""), "application/json; charset=utf-8");
    // After broken framing there is no telling where a next request would begin, so the connection
    // cannot be used again.
    EXPECT_TRUE(conn.closed_within(10s));
  }
}

TEST_F(TransportTest, OversizedRequestPipelinedAfterAnotherGetsItsAnswer) {
  HttpConnection conn(server_->port(), 30s);
  // Both requests go out in one write. The refusal of the second must neither overtake nor swallow
  // the answer to the first, and just one byte of its body is ever sent.
  ASSERT_TRUE(conn.send_raw(
      "GET /api/health HTTP/1.1\r\nHost: x\r\n\r\n"
      "POST /api/tasks HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 8388609\r\n\r\n{"));
  EXPECT_EQ(conn.read_reply().status, 200);
  auto refused = conn.read_reply();
  EXPECT_EQ(refused.status, 413);
  EXPECT_EQ(error_code_of(refused), "too_large");
  EXPECT_TRUE(conn.closed_within(10s));
}

TEST_F(TransportTest, ChunkedBodyOverTheLimitIsCutOff) {
  HttpConnection conn(server_->port(), 30s);
  ASSERT_TRUE(conn.send_raw("POST /api/tasks HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
  // The chunk is 1 MiB, which is 100000 in the hexadecimal size line below. Nine of them make 9
  // MiB against a limit of 8, and no closing zero chunk follows, so the server has to refuse
  // before the body ends.
  const std::string chunk(1024 * 1024, 'x');
  for (int i = 0; i < 9; ++i) {
    // The server may stop reading once the limit is passed; the answer is what counts.
    if (!conn.send_raw("100000\r\n" + chunk + "\r\n")) break;
  }
  // The answer must still be readable even if a send above failed because the server had stopped
  // reading.
  auto reply = conn.read_reply();
  EXPECT_EQ(reply.status, 413);
  EXPECT_EQ(error_code_of(reply), "too_large");
}

TEST_F(TransportTest, BodyJustUnderTheLimitReachesTheService) {
  // Not JSON, so the call refuses it, but as the service's own 400, not as a transport 413.
  auto reply = server_->request("POST", "/api/auth/login", std::string(8 * 1024 * 1024 - 1, 'x'),
                                {{"Content-Type", "application/json"}});
  EXPECT_EQ(reply.status, 400);
  EXPECT_EQ(error_code_of(reply), "bad_request");
}

TEST_F(TransportTest, SlowClientIsClosedWhileOthersAreServed) {
  HttpConnection slow(server_->port(), 30s);
  // The empty line that ends a header is missing, so this request stays unfinished.
  ASSERT_TRUE(slow.send_raw("GET /api/health HTTP/1.1\r\nHost: x\r\n"));
  bool closed = false;
  // One byte every half second never completes a header; the deadline covers the whole header, not each read.
  for (int i = 0; i < 60 && !closed; ++i) {
    // Asked in each round, so a server that blocks on the slow client is noticed while it happens
    // and not just at the end.
    EXPECT_EQ(server_->get("/api/health").status, 200);
    // A failed send means that the server has already closed the connection, so there is nothing
    // left to wait for.
    if (!slow.send_raw("X")) {
      closed = true;
      break;
    }
    // This call is also the half-second pause between two bytes.
    closed = slow.closed_within(500ms);
  }
  EXPECT_TRUE(closed);
}

TEST_F(TransportTest, KeepAliveServesManyRequestsOnOneConnection) {
  HttpConnection conn(server_->port());
  for (int i = 0; i < 5; ++i) {
    auto reply = conn.request("GET", "/api/health");
    ASSERT_EQ(reply.status, 200);
    // A missing Connection header is fine, as HTTP/1.1 keeps connections open by default; just an
    // explicit "close" would be wrong.
    EXPECT_NE(reply.header("Connection").value_or(""), "close");
  }
  // An error answer from the service keeps the connection too.
  EXPECT_EQ(conn.request("GET", "/api/auth/me").status, 401);
  EXPECT_EQ(conn.request("GET", "/api/no-such-call").status, 404);

  // Two requests in one write are answered in order.
  ASSERT_TRUE(
      conn.send_raw("GET /api/no-such-call HTTP/1.1\r\nHost: x\r\n\r\nGET /api/health HTTP/1.1\r\nHost: x\r\n\r\n"));
  // The two requests were chosen to have different statuses, so answers in the wrong order would
  // show.
  EXPECT_EQ(conn.read_reply().status, 404);
  EXPECT_EQ(conn.read_reply().status, 200);

  // When the client asks for it, the server has to say "close" in the answer and then really
  // close.
  auto last = conn.request("GET", "/api/health", {}, {{"Connection", "close"}});
  EXPECT_EQ(last.status, 200);
  EXPECT_EQ(last.header("Connection").value_or(""), "close");
  EXPECT_TRUE(conn.closed_within(10s));
}

TEST_F(TransportTest, ExpectContinueGetsTheGoAheadBeforeTheBody) {
  HttpConnection conn(server_->port());
  const std::string body = R"({"email":"nobody@example.org","password":"wrong1234"})";
  // Announces the body's length but holds the body back. A server that waited for it in silence
  // would leave both sides waiting.
  ASSERT_TRUE(
      conn.send_raw("POST /api/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                    "Expect: 100-continue\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n"));
  // The interim 100 is read as a reply of its own; the final answer comes in a second read, after
  // the body was sent.
  EXPECT_EQ(conn.read_reply().status, 100);
  ASSERT_TRUE(conn.send_raw(body));
  auto reply = conn.read_reply();
  // The 401 comes from the login call for an account that was not registered here, which shows
  // that the late body was received and used.
  EXPECT_EQ(reply.status, 401);
}

TEST_F(TransportTest, UnknownMethodIsRefusedOnAKeptConnection) {
  HttpConnection conn(server_->port());
  auto odd = conn.request("BREW", "/api/health");
  EXPECT_EQ(odd.status, 405);
  EXPECT_EQ(error_code_of(odd), "method_not_allowed");
  // The odd request was well formed apart from its method, so the next one on the same connection
  // must still be understood.
  EXPECT_EQ(conn.request("GET", "/api/health").status, 200);
}

}  // namespace
}  // namespace tessaly::testing
