// One log line per request with method, path, status and duration, and never a secret: no token, password,
// e-mail code, query string or body.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <regex>

#include "request_log.hpp"
#include "support/server_process.hpp"

namespace tessaly::testing {
namespace {

TEST(RequestLog, OneLinePerRequestWithoutSecrets) {
  ServerProcess server;
  // Values that are easy to recognise, so that finding one in the log can hardly be chance.
  const std::string email = "log-check@example.org", password = "Hunter2secret";
  auto code = server.post("/api/auth/email-code", boost::json::object{{"email", email}, {"purpose", "register"}});
  ASSERT_EQ(code.status, 200) << code.body;
  std::string dev_code(code.json().at("dev_code").as_string());
  auto reg = server.post(
      "/api/auth/register",
      boost::json::object{{"email", email}, {"code", dev_code}, {"password", password}, {"nickname", "LogNick"}});
  ASSERT_EQ(reg.status, 200) << reg.body;
  std::string token(reg.json().at("token").as_string());
  // Puts a search text into the query string; the log must show this call as /api/tasks alone.
  EXPECT_EQ(server.get("/api/tasks?q=confidential-search&status=pending", token).status, 200);
  EXPECT_EQ(server.get("/api/auth/me", "wrong-token-value").status, 401);
  // The process has ended before its log is read, so lines still being written cannot be missed.
  server.terminate_and_wait();

  const std::string log = server.log();
  for (const std::string& secret : {dev_code, password, token, std::string("confidential-search"),
                                    std::string("wrong-token-value"), std::string("LogNick")}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << "log shows " << secret << ":\n" << log;
  }
  // The space after the status belongs to the match. "GET /api/tasks 200 " is found just when the
  // query was dropped, because otherwise a question mark would follow the path.
  for (const char* line : {"POST /api/auth/email-code 200 ", "POST /api/auth/register 200 ", "GET /api/tasks 200 ",
                           "GET /api/auth/me 401 "}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << " missing in:\n" << log;
  }
  // Accepts a line such as "GET /api/tasks 200 1.0ms" and nothing before or after it, so extra
  // fields would fail here.
  std::regex shape(R"(^GET /api/tasks 200 [0-9]+(\.[0-9]+)?ms$)");
  bool found = false;
  std::istringstream lines(log);
  // regex_match has to cover its whole input, hence the split into single lines.
  for (std::string l; std::getline(lines, l);) found = found || std::regex_match(l, shape);
  EXPECT_TRUE(found) << log;
}

TEST(RequestLog, PathBytesAreEscaped) {
  using namespace std::chrono_literals;
  struct Case {
    std::string path, logged;
  };
  const Case cases[] = {
      {"/api/a b", "/api/a%20b"},
      {"/api/x\r\nGET /api/forged", "/api/x%0D%0AGET%20/api/forged"},
      {"/api/\x1b[31mred", "/api/%1B[31mred"},                       // terminal escape
      {"/api/\xff\xfe", "/api/%FF%FE"},                              // not UTF-8
      {"/api/\xe4\xbc\x9a\xe8\xae\xae", "/api/%E4%BC%9A%E8%AE%AE"},  // UTF-8 too: the log stays ASCII
      {"/api/tasks?q=secret", "/api/tasks"},
  };
  for (const auto& c : cases) {
    // A raw CR LF in a path would start a second line that looks like a real request, and a raw
    // space would blur the fields. Escaping turns them into %0D%0A and %20, while a query is cut
    // off at the question mark. One millisecond is printed with one decimal, as 1.0ms.
    EXPECT_EQ(server::format_request_log("GET", c.path, 200, 1ms), "GET " + c.logged + " 200 1.0ms") << c.path;
  }
}

}  // namespace
}  // namespace tessaly::testing
