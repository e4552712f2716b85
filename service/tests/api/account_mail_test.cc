// E-mail codes without development mode: mailed through SMTP (a sink on loopback here), or refused with
// 503 when no mail server is configured.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <regex>
#include <thread>

#include "account_helpers.hpp"

namespace tessaly::testing {
namespace {

// A minimal SMTP server for one test: accepts sessions on 127.0.0.1 and keeps each message's DATA.
// Every wait is bounded, and the thread stops with the object.
class SmtpSink {
 public:
  SmtpSink() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      throw std::runtime_error("smtp sink: cannot listen");
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~SmtpSink() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }

  // Waits (bounded) for the n-th message and gives its raw text.
  std::string message(std::size_t n, std::chrono::seconds wait = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard lock(mutex_);
        if (messages_.size() > n) return messages_[n];
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }
  // Every command line received so far (not the message text).
  std::string commands() {
    std::lock_guard lock(mutex_);
    return commands_;
  }

 private:
  bool wait_readable(int fd, std::chrono::steady_clock::time_point end) {
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }

  void serve() {
    while (!stop_) {
      if (!wait_readable(fd_, std::chrono::steady_clock::now() + std::chrono::seconds(1))) continue;
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      session(client);
      ::close(client);
    }
  }

  void reply(int client, const std::string& line) { (void)!::write(client, line.data(), line.size()); }

  void session(int client) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    reply(client, "220 sink ESMTP\r\n");
    std::string buffer;
    bool in_data = false;
    while (wait_readable(client, end)) {
      char chunk[4096];
      const ssize_t n = ::read(client, chunk, sizeof chunk);
      if (n <= 0) return;
      buffer.append(chunk, static_cast<std::size_t>(n));
      for (;;) {
        if (in_data) {
          const auto stop = buffer.find("\r\n.\r\n");
          if (stop == std::string::npos) break;
          {
            std::lock_guard lock(mutex_);
            messages_.push_back(buffer.substr(0, stop));
          }
          buffer.erase(0, stop + 5);
          in_data = false;
          reply(client, "250 queued\r\n");
          continue;
        }
        const auto eol = buffer.find("\r\n");
        if (eol == std::string::npos) break;
        const std::string line = buffer.substr(0, eol);
        buffer.erase(0, eol + 2);
        {
          std::lock_guard lock(mutex_);
          commands_ += line + "\n";
        }
        const std::string verb = line.substr(0, 4);
        if (verb == "EHLO" || verb == "HELO")
          reply(client, "250-sink\r\n250 AUTH PLAIN LOGIN\r\n");
        else if (verb == "AUTH")
          reply(client, "235 accepted\r\n");
        else if (verb == "DATA") {
          in_data = true;
          reply(client, "354 go ahead\r\n");
        } else if (verb == "QUIT") {
          reply(client, "221 bye\r\n");
          return;
        } else
          reply(client, "250 ok\r\n");
      }
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> messages_;
  std::string commands_;
};

std::string base64_decode(const std::string& text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0;
  unsigned value = 0;
  for (char c : text) {
    const auto pos = kAlphabet.find(c);
    if (pos == std::string::npos) continue;  // line breaks, padding
    value = (value << 6) | static_cast<unsigned>(pos);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

// The six-digit code in a mail's (base64) body.
std::string code_in(const std::string& message) {
  const auto blank = message.find("\r\n\r\n");
  if (blank == std::string::npos) return {};
  const std::string text = base64_decode(message.substr(blank + 4));
  std::smatch m;
  if (!std::regex_search(text, m, std::regex("\\b([0-9]{6})\\b"))) return {};
  return m[1];
}

TEST(AccountMail, CodeIsMailedAndSignsIn) {
  SmtpSink sink;
  ServerOptions options;
  options.dev_codes = false;
  options.args = {"--smtp-url", "smtp://127.0.0.1:" + std::to_string(sink.port()), "--mail-from",
                  "Tessaly <noreply@tessaly.test>"};
  ServerProcess server(options);

  const HttpReply sent =
      server.post("/api/auth/email-code", json::object{{"email", " Tao@Example.com"}, {"purpose", "register"}});
  ASSERT_EQ(sent.status, 200) << sent.body;
  EXPECT_EQ(sent.json(), json::value(json::object{})) << "no dev_code outside development mode";

  const std::string mail = sink.message(0);
  ASSERT_FALSE(mail.empty()) << "no mail arrived";
  EXPECT_NE(mail.find("To: <tao@example.com>"), std::string::npos) << mail;
  EXPECT_NE(mail.find("From: Tessaly <noreply@tessaly.test>"), std::string::npos);
  EXPECT_NE(mail.find("charset=UTF-8"), std::string::npos);
  EXPECT_NE(sink.commands().find("MAIL FROM:<noreply@tessaly.test>"), std::string::npos) << sink.commands();
  const std::string code = code_in(mail);
  ASSERT_EQ(code.size(), 6u) << mail;

  const HttpReply reg = server.post(
      "/api/auth/register", json::object{{"email", "tao@example.com"}, {"code", code}, {"password", "secret123"}});
  ASSERT_EQ(reg.status, 200) << reg.body;
  EXPECT_EQ(server.get("/api/auth/me", token_of(reg)).status, 200);
  // The code is never written to the service's log.
  EXPECT_EQ(server.log().find(code), std::string::npos);
}

TEST(AccountMail, UnreachableMailServerAnswers503AndAllowsAnotherTry) {
  int port = 0;
  {
    SmtpSink closed;  // take a free port, then let it go
    port = closed.port();
  }
  ServerOptions options;
  options.dev_codes = false;
  options.args = {"--smtp-url", "smtp://127.0.0.1:" + std::to_string(port), "--mail-from", "noreply@tessaly.test"};
  ServerProcess server(options);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const HttpReply r =
        server.post("/api/auth/email-code", json::object{{"email", "uma@example.com"}, {"purpose", "register"}});
    EXPECT_EQ(r.status, 503) << "attempt " << attempt << ": " << r.body;  // not 429: no code went out
    EXPECT_EQ(detail_of(r), "mail_unavailable");
  }
}

TEST(AccountMail, CredentialsAreNeverSentWithoutTls) {
  SmtpSink sink;  // offers AUTH but no STARTTLS
  ServerOptions options;
  options.dev_codes = false;
  options.args = {"--smtp-url", "smtp://mailer:hunter2@127.0.0.1:" + std::to_string(sink.port()), "--mail-from",
                  "noreply@tessaly.test"};
  ServerProcess server(options);
  const HttpReply r =
      server.post("/api/auth/email-code", json::object{{"email", "wes@example.com"}, {"purpose", "register"}});
  EXPECT_EQ(r.status, 503) << r.body;
  EXPECT_EQ(detail_of(r), "mail_unavailable");
  EXPECT_EQ(sink.commands().find("AUTH"), std::string::npos) << sink.commands();
  EXPECT_TRUE(sink.message(0, std::chrono::seconds(1)).empty());
}

TEST(AccountMail, WithoutMailServerOrDevCodesCodesAreUnavailable) {
  ServerOptions options;
  options.dev_codes = false;
  ServerProcess server(options);
  const HttpReply r =
      server.post("/api/auth/email-code", json::object{{"email", "vic@example.com"}, {"purpose", "register"}});
  EXPECT_EQ(r.status, 503) << r.body;
  EXPECT_EQ(detail_of(r), "mail_unavailable");
  EXPECT_FALSE(r.json().at("detail").at("message").as_string().empty());
}

}  // namespace
}  // namespace tessaly::testing
