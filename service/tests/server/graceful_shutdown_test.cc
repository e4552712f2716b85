// SIGTERM and SIGINT: a request already sent is still answered and stored, the process exits 0, and the
// database opens again cleanly.
#include <gtest/gtest.h>
#include <signal.h>

#include <sys/wait.h>

#include <boost/json.hpp>
#include <cstdlib>

#include "support/server_process.hpp"

namespace tessaly::testing {
namespace {

// The parameter is the signal number, so the same test body runs once for each signal listed
// below.
class GracefulShutdown : public ::testing::TestWithParam<int> {};

TEST_P(GracefulShutdown, RequestInFlightFinishesAndDataSurvives) {
  ServerProcess server;
  const std::string email = "drain-" + std::to_string(GetParam()) + "@example.org";
  auto code = server.post("/api/auth/email-code", boost::json::object{{"email", email}, {"purpose", "register"}});
  ASSERT_EQ(code.status, 200) << code.body;
  // The body is built before the connection is opened, so that nothing slow stands between sending
  // the request and sending the signal.
  std::string body = boost::json::serialize(boost::json::object{
      {"email", email}, {"code", code.json().at("dev_code")}, {"password", "drain1234"}, {"nickname", nullptr}});

  HttpConnection conn(server.port());
  ASSERT_EQ(conn.request("GET", "/api/health").status, 200);  // the session exists before the signal
  // Registration hashes the password, so the signal lands while the request is being read or handled.
  ASSERT_TRUE(conn.send_raw(
      format_request("POST", "/api/auth/register", body, {{"Content-Type", "application/json"}}, server.port())));
  // No answer is read before the signal goes out; waiting for it would finish the request and
  // leave nothing in flight.
  server.send_signal(GetParam());

  auto reply = conn.read_reply();
  EXPECT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.header("Connection").value_or(""), "close");
  // Waiting for the exit comes before the search in the log, since the "stopped" line can be
  // missing while the process is still running.
  EXPECT_EQ(server.wait_exit_code(), 0) << server.log();
  EXPECT_NE(server.log().find("tessaly-service: stopped"), std::string::npos) << server.log();

  // A login with the new password on the restarted process shows that the account was stored and
  // not merely answered.
  server.restart();
  auto login = server.post("/api/auth/login", boost::json::object{{"email", email}, {"password", "drain1234"}});
  EXPECT_EQ(login.status, 200) << login.body;
}

// The lambda names the two instances by signal, so a failure reads "sigterm" or "sigint" instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Signals, GracefulShutdown, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "sigterm" : "sigint"; });

TEST(GracefulShutdownIdle, IdleKeptConnectionsDoNotHoldTheExit) {
  ServerProcess server;
  // This connection has had its answer and stays open with no request pending; a shutdown that
  // waited for clients to leave would hang on it.
  HttpConnection idle(server.port());
  ASSERT_EQ(idle.request("GET", "/api/health").status, 200);
  server.send_signal(SIGTERM);
  EXPECT_TRUE(idle.closed_within(10s));
  EXPECT_EQ(server.wait_exit_code(), 0) << server.log();
}

TEST(Startup, UsageMistakesExitWithTwo) {
  for (const char* args : {"--bogus", "--listen nowhere", "--db mysql://x", "--static /nonexistent/dir"}) {
    SCOPED_TRACE(args);
    // The shell splits the text, so "--listen nowhere" arrives as two arguments.
    std::string cmd = service_binary_path() + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning just for a normal exit, so a death by signal has to be ruled out
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
  }
  std::string help = service_binary_path() + " --help >/dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(help.c_str())), 0);
}

}  // namespace
}  // namespace tessaly::testing
