#pragma once
// Account flows: e-mail codes, registration, the two sign-ins, password reset and the profile. Inputs arrive
// checked and normalised by the API layer (address trimmed and lower-cased, password rule applied).
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "auth/code_purpose.hpp"
#include "auth/mailer.hpp"
#include "auth/users.hpp"
#include "config.hpp"
#include "store/database.hpp"

namespace tessaly::auth {

using TimePoint = std::chrono::system_clock::time_point;

struct AuthResult {
  std::string token;
  User user;
};

class Accounts {
 public:
  Accounts(store::Database& db, const Config& config);

  // Gives the code itself in development mode, nullopt once mailed.
  Result<std::optional<std::string>> send_code(const std::string& email, CodePurpose purpose, TimePoint now);
  Result<AuthResult> register_account(const std::string& email, const std::string& code, const std::string& password,
                                      const std::optional<std::string>& nickname, TimePoint now);
  Result<AuthResult> login(const std::string& email, const std::string& password, TimePoint now);
  Result<AuthResult> login_with_code(const std::string& email, const std::string& code, TimePoint now);
  // Sets the new password and ends every session of the account.
  Status reset_password(const std::string& email, const std::string& code, const std::string& password, TimePoint now);
  Result<User> me(std::int64_t user_id);
  Result<User> update_nickname(std::int64_t user_id, const std::optional<std::string>& nickname);

 private:
  store::Database& db_;
  const Config& config_;
  std::unique_ptr<Mailer> mailer_;  // null without SMTP
};

Error invalid_code_error();
// The code was spent by too many wrong tries; only a new code helps.
Error used_up_code_error();

}  // namespace tessaly::auth
