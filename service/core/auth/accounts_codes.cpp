/*
 * Issues e-mail codes and words the mails that carry them. send_code checks in one transaction
 * that the address suits the purpose and has issue_code store a new code; after the commit the
 * code is either returned (development mode) or mailed. When the mail fails, a second transaction
 * discards the code and the caller gets the mail error.
 */
#include "auth/accounts.hpp"
#include "auth/email_codes.hpp"
#include "common/date.hpp"
#include "store/transaction.hpp"
#include "store/write_scope.hpp"

namespace tessaly::auth {
namespace {

std::string action_of(CodePurpose purpose) {
  switch (purpose) {
    case CodePurpose::login:
      return "登录";
    case CodePurpose::registration:
      return "注册";
    case CodePurpose::reset:
      return "重置密码";
  }
  return "登录";
}

std::string mail_text(CodePurpose purpose, const std::string& code, std::chrono::seconds lifetime) {
  // The cast rounds down, so a lifetime of 330 seconds is announced as 5 minutes and the mail does
  // not promise more time than the code has.
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(lifetime).count();
  return "您好！\n\n您正在" + action_of(purpose) + " Tessaly 账号，本次验证码是：\n\n    " + code + "\n\n验证码 " +
         std::to_string(minutes) + " 分钟内有效，请勿告诉他人。如果这不是您本人的操作，请忽略这封邮件。\n";
}

}  // namespace

Accounts::Accounts(store::Database& db, const Config& config) : db_(db), config_(config) {
  if (config.smtp && !config.smtp->url.empty()) mailer_ = make_smtp_mailer(*config.smtp);
}

Error invalid_code_error() { return make_error(ErrorCode::invalid_code, "验证码错误或已过期"); }

Error used_up_code_error() { return make_error(ErrorCode::code_used_up, "验证码已失效，请重新获取验证码"); }

Result<std::optional<std::string>> Accounts::send_code(const std::string& email, CodePurpose purpose, TimePoint now) {
  // Refused before a code is stored. The check also guarantees that mailer_ is set at the send
  // below, because development mode returns before reaching it.
  if (!config_.dev_codes && !mailer_) {
    return make_error(ErrorCode::mail_unavailable, "邮件服务未配置，暂时无法发送验证码，请联系管理员");
  }
  store::WriteScope scope(store::address_scope_key(email));
  const std::int64_t now_ms = unix_millis(now);
  auto issued = store::in_transaction(db_, [&](store::Connection& conn) -> Result<std::string> {
    auto user = find_user_by_email(conn, email);
    if (!user) return user.take_error();
    if (purpose == CodePurpose::registration && user->has_value())
      return make_error(ErrorCode::email_taken, "该邮箱已经注册，请直接登录");
    // Signing in and resetting need an existing account, registration a free address. A refusal
    // here comes before issue_code, so a code stored earlier stays as it was.
    if (purpose != CodePurpose::registration && !user->has_value())
      return make_error(ErrorCode::email_not_found, "该邮箱还没有注册");
    return issue_code(conn, config_.code_key, email, purpose, now_ms, config_.auth);
  });
  if (!issued) return issued.take_error();
  const std::string& code = *issued;
  if (config_.dev_codes) return std::optional<std::string>(code);

  // The mail goes out after the commit: no transaction waits on the mail server.
  if (auto sent = mailer_->send(email, "Tessaly 邮箱验证码", mail_text(purpose, code, config_.auth.code_lifetime));
      !sent) {
    // A code nobody received must not hold back the next request.
    (void)store::in_transaction(
        db_, [&](store::Connection& conn) { return discard_code(conn, config_.code_key, email, purpose, code); });
    return sent.take_error();
  }
  return std::optional<std::string>();
}

}  // namespace tessaly::auth
