#include <sodium.h>

#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>

#include "auth/crypto.hpp"
#include "auth/mailer.hpp"
#include "common/curl_handle.hpp"

namespace tessaly::auth {
namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 30;

std::string base64(std::string_view data) {
  init_crypto();
  constexpr int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string out(sodium_base64_ENCODED_LEN(data.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(), variant);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Header values come from configuration or checked addresses; line breaks would still start new headers.
std::string one_line(std::string_view text) {
  std::string out;
  for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

// "Name <a@b.c>" -> "<a@b.c>"; "a@b.c" -> "<a@b.c>".
std::string envelope_address(const std::string& from) {
  const auto open = from.find('<');
  const auto close = from.find('>', open == std::string::npos ? 0 : open);
  if (open != std::string::npos && close != std::string::npos) return from.substr(open, close - open + 1);
  return "<" + from + ">";
}

// True when the URL carries a user name ("smtp://user:pass@host").
bool url_has_credentials(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const auto authority_end = url.find_first_of("/?#", scheme + 3);
  return url.substr(scheme + 3, authority_end - (scheme + 3)).find('@') != std::string::npos;
}

std::string rfc5322_date() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  return buf;
}

std::string compose(const SmtpConfig& config, const std::string& to, const std::string& subject,
                    const std::string& text) {
  std::string message;
  message += "Date: " + rfc5322_date() + "\r\n";
  message += "From: " + one_line(config.mail_from) + "\r\n";
  message += "To: <" + one_line(to) + ">\r\n";
  message += "Subject: =?UTF-8?B?" + base64(subject) + "?=\r\n";
  message += "Message-ID: <" + random_session_token() + "@tessaly>\r\n";
  message +=
      "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  const std::string encoded = base64(text);
  for (std::size_t i = 0; i < encoded.size(); i += 76) message += encoded.substr(i, 76) + "\r\n";
  return message;
}

struct Upload {
  std::string data;
  std::size_t pos = 0;
};

std::size_t read_upload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const std::size_t n = std::min(size * count, upload->data.size() - upload->pos);
  std::memcpy(buffer, upload->data.data() + upload->pos, n);
  upload->pos += n;
  return n;
}

class SmtpMailer final : public Mailer {
 public:
  explicit SmtpMailer(SmtpConfig config) : config_(std::move(config)) {}

  Status send(const std::string& to, const std::string& subject, const std::string& text) override {
    const curl::Easy handle = curl::easy();
    curl::List recipients;
    const std::string rcpt = "<" + to + ">";
    if (!handle || !curl::append(recipients, rcpt.c_str()))
      return make_error(ErrorCode::mail_unavailable, "验证码邮件发送失败，请稍后再试");
    CURL* curl = handle.get();
    Upload upload{compose(config_, to, subject, text)};
    const std::string from = envelope_address(config_.mail_from);
    curl_easy_setopt(curl, CURLOPT_URL, config_.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // A password never crosses the wire in the clear: with credentials, STARTTLS is required.
    const bool credentials = !config_.user.empty() || url_has_credentials(config_.url);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(credentials ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!config_.user.empty()) curl_easy_setopt(curl, CURLOPT_USERNAME, config_.user.c_str());
    if (!config_.password.empty()) curl_easy_setopt(curl, CURLOPT_PASSWORD, config_.password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) {
      // The reason goes to the operator's log; the address and the code do not.
      std::cerr << "smtp: sending failed: " << curl_easy_strerror(rc) << '\n';
      return make_error(ErrorCode::mail_unavailable, "验证码邮件发送失败，请稍后再试");
    }
    return ok_status();
  }

 private:
  SmtpConfig config_;
};

}  // namespace

std::unique_ptr<Mailer> make_smtp_mailer(SmtpConfig config) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  return std::make_unique<SmtpMailer>(std::move(config));
}

}  // namespace tessaly::auth
