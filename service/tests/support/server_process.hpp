#pragma once
// Starts the built tessaly-service as a child process on a free loopback port with a fresh database in
// its own temporary folder, and talks HTTP to it. The folder is removed when the object goes.
// The database is a SQLite file, or, with TESSALY_TEST_SERVER_DB=postgresql in the test's environment, a
// fresh database on the server named by TESSALY_TEST_POSTGRES_URL, so one suite runs on both engines.
#include <sys/types.h>

#include <boost/json/value.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "http/message.hpp"
#include "http_client.hpp"

namespace tessaly::testing {

class TestDatabase;

struct ServerOptions {
  std::vector<std::string> args;                         // extra command-line arguments
  std::vector<std::pair<std::string, std::string>> env;  // extra environment (TESSALY_* of the caller is dropped)
  bool dev_codes = true;                                 // pass --dev-codes
};

class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> extra_args = {});
  explicit ServerProcess(ServerOptions options);
  ~ServerProcess();  // SIGTERM and wait
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  HttpReply request(std::string_view method, std::string_view target, std::string_view body = {},
                    const http::Headers& headers = {});
  HttpReply get(std::string_view target, std::string_view token = {});
  HttpReply post(std::string_view target, const boost::json::value& body, std::string_view token = {});
  HttpReply patch(std::string_view target, const boost::json::value& body, std::string_view token = {});
  HttpReply del(std::string_view target, std::string_view token = {});

  void kill_hard();  // kill -9 and reap
  void restart();    // start again on the same database (stops a running process gracefully first)
  // SIGTERM and wait (bounded); gives the exit code, or 128+signal when it was killed.
  int terminate_and_wait();
  void send_signal(int signal);
  // Waits (bounded, then kill -9) for the process to end; exit code as above.
  int wait_exit_code(std::chrono::milliseconds bound = 30s);

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::string db_path() const { return db_path_.string(); }  // the SQLite file (unused on PostgreSQL)
  const std::string& db_url() const { return db_url_; }
  std::filesystem::path dir() const { return dir_; }
  // Everything the process wrote to stdout and stderr so far (all starts).
  std::string log() const;

 private:
  void start();

  ServerOptions options_;
  std::filesystem::path dir_;
  std::filesystem::path db_path_;
  std::shared_ptr<TestDatabase> postgres_;  // dropped when the last user goes
  std::string db_url_;
  std::filesystem::path log_path_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The e-mail code key a service on PostgreSQL is given (TESSALY_CODE_KEY) unless the test sets its own.
inline constexpr std::string_view kPostgresCodeKey = "test-code-key-for-every-instance-0123456789";

// The tessaly-service binary the tests run.
std::string service_binary_path();

// Registers a fresh account through the real calls (dev code) and returns its token.
std::string sign_up(ServerProcess& server, std::string_view email, std::string_view password = "secret123");

}  // namespace tessaly::testing
