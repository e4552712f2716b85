#pragma once
// Small helpers shared by the account tests: asking for codes and reading error bodies.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "support/server_process.hpp"

namespace tessaly::testing {

namespace json = boost::json;

// The dev code of a successful code request (empty, with a test failure, otherwise).
inline std::string dev_code(ServerProcess& server, std::string_view email, std::string_view purpose) {
  const HttpReply reply = server.post("/api/auth/email-code", json::object{{"email", email}, {"purpose", purpose}});
  EXPECT_EQ(reply.status, 200) << reply.body;
  const json::value body = reply.json();
  const auto* code = body.is_object() ? body.as_object().if_contains("dev_code") : nullptr;
  if (!code || !code->is_string()) {
    ADD_FAILURE() << "no dev_code in " << reply.body;
    return {};
  }
  return std::string(code->as_string());
}

// "text:<detail>" for a text detail, otherwise the detail's code.
inline std::string detail_of(const HttpReply& reply) {
  const json::value body = reply.json();
  if (!body.is_object() || !body.as_object().contains("detail")) return "<no detail: " + reply.body + ">";
  const json::value& detail = body.at("detail");
  if (detail.is_string()) return "text:" + std::string(detail.as_string());
  if (detail.is_object() && detail.as_object().contains("code") && detail.at("code").is_string()) {
    return std::string(detail.at("code").as_string());
  }
  return "<odd detail: " + reply.body + ">";
}

// Field names of a 422.
inline std::vector<std::string> fields_of(const HttpReply& reply) {
  std::vector<std::string> out;
  const json::value body = reply.json();
  if (!body.is_object()) return out;
  const auto* detail = body.as_object().if_contains("detail");
  if (!detail || !detail->is_object()) return out;
  const auto* fields = detail->as_object().if_contains("fields");
  if (!fields || !fields->is_array()) return out;
  for (const auto& f : fields->as_array()) out.emplace_back(f.at("field").as_string());
  return out;
}

inline std::string token_of(const HttpReply& reply) {
  const json::value body = reply.json();
  const auto* token = body.is_object() ? body.as_object().if_contains("token") : nullptr;
  return token && token->is_string() ? std::string(token->as_string()) : std::string();
}

inline const char* const kUnauthorized = "text:登录已失效，请重新登录";
inline const char* const kBadCredentials = "text:邮箱或密码错误";
inline const char* const kBadCode = "text:验证码错误或已过期";

}  // namespace tessaly::testing
