/*
 * Runs the service binary as a child process and sends it HTTP requests. The constructor prepares
 * the folder and database address, then start() forks, learns the port from the log and returns
 * once the health call answers 200. pid_ ties the calls together: it is positive while a child is
 * still to be reaped and -1 after that, when stopping or signalling does nothing. Each request
 * opens its own connection to port_, which every start sets anew, so read port() again after a
 * restart.
 */
#include "server_process.hpp"

#include "common/test_database.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tessaly::testing {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kStartBound = 30s;
// Must match the service's own output, since start() reads the port digits right behind it.
constexpr std::string_view kListening = "listening on http://127.0.0.1:";

fs::path make_temp_dir() {
  // mkdtemp writes the final name over the X characters, so it needs a writable string.
  std::string tmpl = (fs::temp_directory_path() / "tessaly-test-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  return tmpl;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// With the default n, a text of 2500 characters gives "..." and its last 2000.
std::string tail(const std::string& text, std::size_t n = 2000) {
  return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

http::Headers with_token(std::string_view token, http::Headers headers = {}) {
  // An empty token means a request without an Authorization header.
  if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + std::string(token));
  return headers;
}

}  // namespace

std::string service_binary_path() { return TESSALY_SERVICE_BINARY; }

ServerProcess::ServerProcess(std::vector<std::string> extra_args)
    : ServerProcess(ServerOptions{std::move(extra_args)}) {}

ServerProcess::ServerProcess(ServerOptions options) : options_(std::move(options)) {
  dir_ = make_temp_dir();
  db_path_ = dir_ / "tessaly.sqlite3";
  db_url_ = "sqlite:" + db_path_.string();
  log_path_ = dir_ / "service.log";
  if (const char* engine = std::getenv("TESSALY_TEST_SERVER_DB"); engine && std::string_view(engine) == "postgresql") {
    postgres_ = std::make_shared<TestDatabase>("postgresql");
    if (!postgres_->available()) {
      fs::remove_all(dir_);
      throw std::runtime_error("TESSALY_TEST_SERVER_DB=postgresql needs a usable TESSALY_TEST_POSTGRES_URL: " +
                               postgres_->failure());
    }
    db_url_ = postgres_->url();
  }
  // The destructor does not run when a constructor throws, so the child and the folder are cleaned
  // up here. The error_code overload keeps a failed removal from replacing the original exception.
  try {
    start();
  } catch (...) {
    if (pid_ > 0) kill_hard();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    throw;
  }
}

ServerProcess::~ServerProcess() {
  // The child is stopped before its folder goes. postgres_ is released later still, with the
  // members, so this object holds the database until the service has ended.
  if (pid_ > 0) terminate_and_wait();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void ServerProcess::start() {
  // Port 0 lets the kernel pick a free port, so servers running side by side do not collide.
  std::vector<std::string> args{TESSALY_SERVICE_BINARY, "--listen", "127.0.0.1:0", "--db", db_url_};
  if (options_.dev_codes) args.emplace_back("--dev-codes");
  args.insert(args.end(), options_.args.begin(), options_.args.end());

  // The child sees none of the caller's TESSALY_* settings, only the ones the test gives.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "TESSALY_", 8) != 0) env.emplace_back(*e);
  }
  for (const auto& [k, v] : options_.env) env.push_back(k + "=" + v);
  // Instances sharing PostgreSQL are given their e-mail code key; on SQLite it lives in the data folder.
  const bool key_given = std::any_of(options_.env.begin(), options_.env.end(),
                                     [](const auto& kv) { return kv.first == "TESSALY_CODE_KEY"; });
  if (postgres_ && !key_given) env.push_back("TESSALY_CODE_KEY=" + std::string(kPostgresCodeKey));

  // These arrays point into the strings of args and env, which must not change from here on. They
  // are built before the fork because the child must not allocate memory.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The log grows over restarts. Searching from its old end, say byte 5000, keeps the previous
  // run's listening line from supplying a stale port.
  const auto log_offset = fs::exists(log_path_) ? fs::file_size(log_path_) : 0;
  // O_CLOEXEC closes this descriptor at exec, while the dup2 copies on 1 and 2 stay open.
  int log_fd = ::open(log_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (log_fd < 0) throw std::runtime_error("cannot open " + log_path_.string());
  const std::string cwd = dir_.string();
  const pid_t parent = ::getpid();

  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(log_fd);
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    // Only async-signal-safe calls until exec. The child dies with the test process.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come; a changed parent
    // pid reveals that.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(log_fd, 1);
    ::dup2(log_fd, 2);
    int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, 0);
    // Files the service creates by relative path land in the temporary folder. A relative binary
    // path would also be resolved from here.
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(log_fd);
  // Stored before anything below can throw, so that the constructor's handler can find and kill
  // the child.
  pid_ = pid;

  // The service prints its real address once it listens.
  auto deadline = Clock::now() + kStartBound;
  port_ = 0;
  while (port_ == 0) {
    std::string text = read_file(log_path_).substr(log_offset);
    if (auto at = text.find(kListening); at != std::string::npos) {
      auto end = text.find('\n', at);
      // Waiting for the line's end avoids a half-written number: "482" of "48213" would otherwise
      // be taken as the port.
      if (end != std::string::npos) port_ = std::atoi(text.c_str() + at + kListening.size());
      if (port_ > 0) break;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child is already reaped and its pid may be reused, so it must not be signalled again.
      pid_ = -1;
      throw std::runtime_error("tessaly-service exited before listening; its output:\n" + tail(text));
    }
    if (Clock::now() > deadline)
      throw std::runtime_error("tessaly-service did not start within 30 s; its output:\n" + tail(text));
    std::this_thread::sleep_for(20ms);
  }

  // A refused connection or another status is simply retried, against the same deadline as the
  // wait for the port.
  for (;;) {
    try {
      if (request("GET", "/api/health").status == 200) return;
    } catch (const std::exception&) {
    }
    if (Clock::now() > deadline)
      throw std::runtime_error("GET /api/health did not answer 200 within 30 s; service output:\n" + tail(log()));
    std::this_thread::sleep_for(50ms);
  }
}

int ServerProcess::wait_exit_code(std::chrono::milliseconds bound) {
  if (pid_ <= 0) return -1;
  auto deadline = Clock::now() + bound;
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno == ECHILD)) break;
    // Past the bound the child is killed, and the blocking waitpid then collects it, so no zombie
    // is left.
    if (Clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  pid_ = -1;
  // A normal exit with 3 gives 3, an unhandled SIGTERM gives 128 + 15 = 143, and SIGKILL gives
  // 137.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int ServerProcess::terminate_and_wait() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  return wait_exit_code(30s);
}

void ServerProcess::kill_hard() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  wait_exit_code(30s);
}

void ServerProcess::send_signal(int signal) {
  // Does not reap: pid_ stays set, so follow a fatal signal with wait_exit_code().
  if (pid_ > 0) ::kill(pid_, signal);
}

// Options, folder and database address carry over. If start() throws here, the object still exists
// and its destructor cleans up.
void ServerProcess::restart() {
  if (pid_ > 0) terminate_and_wait();
  start();
}

std::string ServerProcess::log() const { return read_file(log_path_); }

HttpReply ServerProcess::request(std::string_view method, std::string_view target, std::string_view body,
                                 const http::Headers& headers) {
  HttpConnection connection(port_);
  http::Headers all = headers;
  // Added to a copy of the caller's headers, as the connection is used for a single request.
  all.emplace_back("Connection", "close");
  return connection.request(method, target, body, all);
}

HttpReply ServerProcess::get(std::string_view target, std::string_view token) {
  return request("GET", target, {}, with_token(token));
}

HttpReply ServerProcess::post(std::string_view target, const boost::json::value& body, std::string_view token) {
  return request("POST", target, boost::json::serialize(body),
                 with_token(token, {{"Content-Type", "application/json"}}));
}

HttpReply ServerProcess::patch(std::string_view target, const boost::json::value& body, std::string_view token) {
  return request("PATCH", target, boost::json::serialize(body),
                 with_token(token, {{"Content-Type", "application/json"}}));
}

HttpReply ServerProcess::del(std::string_view target, std::string_view token) {
  return request("DELETE", target, {}, with_token(token));
}

}  // namespace tessaly::testing
