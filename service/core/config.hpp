#pragma once
// Every limit, time-out and policy number of the service, named once with its default.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace tessaly {

using namespace std::chrono_literals;

struct Limits {
  std::size_t max_body_bytes = 8 * 1024 * 1024;
  // One meeting's text, in code points: several days of talk. It bounds the analysis's time and memory.
  std::size_t max_text_chars = 2'000'000;
  std::size_t max_header_bytes = 16 * 1024;  // request line plus all header fields
  std::size_t max_header_count = 100;
  std::chrono::seconds header_timeout = 10s;   // a client must send its whole header within this
  std::chrono::seconds request_timeout = 60s;  // whole request read, body included
  std::chrono::seconds idle_timeout = 30s;     // keep-alive wait between requests
  std::chrono::seconds write_timeout = 30s;
  std::chrono::seconds shutdown_drain = 10s;  // SIGTERM: running requests get this long to finish
};

struct AuthPolicy {
  std::chrono::seconds code_lifetime = 10min;
  std::chrono::seconds code_resend_interval = 60s;
  int code_max_tries = 5;
  std::chrono::seconds session_lifetime = std::chrono::hours(24 * 30);
  int login_failure_limit = 10;
  std::chrono::seconds login_failure_window = 15min;
  std::chrono::seconds login_lockout = 15min;
};

struct SmtpConfig {
  std::string url;  // smtp:// or smtps://, may carry credentials
  std::string mail_from;
  std::string user;      // optional, from the environment
  std::string password;  // optional, from the environment; never logged
};

struct LlmConfig {
  std::string base_url;
  std::string model;
  std::string api_key;  // never logged
};

// The shortest key of the keyed hash that e-mail codes are stored under.
inline constexpr std::size_t kMinCodeKeyBytes = 32;

struct Config {
  std::string db_url = "sqlite:./data/tessaly.sqlite3";  // "sqlite:PATH" or "postgresql://..."
  bool dev_codes = false;
  // Key of the e-mail codes' keyed hash; never logged, never in the database. Empty: on SQLite, the key file
  // in the data folder (created on first start); PostgreSQL instances must be given the same key.
  std::string code_key;
  std::optional<SmtpConfig> smtp;
  std::optional<LlmConfig> llm;
  Limits limits;
  AuthPolicy auth;
  std::string version = "0.1.0";
};

}  // namespace tessaly
