#pragma once
// Outgoing mail for e-mail codes.
#include <memory>
#include <string>

#include "common/result.hpp"
#include "config.hpp"

namespace tessaly::auth {

class Mailer {
 public:
  virtual ~Mailer() = default;
  // Sends a plain UTF-8 text mail; "mail_unavailable" when the server refuses it or cannot be reached.
  virtual Status send(const std::string& to, const std::string& subject, const std::string& text) = 0;
};

// Through an SMTP server (smtp:// with STARTTLS when offered, or smtps://) via libcurl.
std::unique_ptr<Mailer> make_smtp_mailer(SmtpConfig config);

}  // namespace tessaly::auth
