#pragma once
// Shared set-up of the meeting and task call tests: one real service per test suite, a fresh account per
// test, and a few calls every test needs.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/json.hpp>
#include <memory>
#include <string>

#include "domain/digest.hpp"
#include "support/server_process.hpp"

namespace tessaly::testing {

namespace json = boost::json;

// Minutes in which the rule engine finds several tasks with owners and due dates.
inline const std::string kMinutes =
    "张三：大家好，今天讨论新版本的上线计划。\n"
    "李四：我负责在 2026-12-25 前完成接口文档。\n"
    "张三：王五需要在 2026-12-28 之前提交测试报告。\n"
    "王五：好的。另外请赵六整理会议纪要，明天发给大家。\n";

class DomainTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<ServerProcess>(); }
  static void TearDownTestSuite() {
    // Whatever the tests sent, the service never answered with an internal error.
    const std::string log = server_->log();
    EXPECT_EQ(log.find(" 500 "), std::string::npos) << log;
    server_.reset();
  }
  void SetUp() override { token_ = new_account(); }

  static ServerProcess& server() { return *server_; }
  static std::string new_account() {
    static std::atomic<int> n{0};
    return sign_up(*server_, "user" + std::to_string(++n) + "@example.com");
  }

  // Creates a text meeting whose digest is that of `text`; answers its id.
  std::int64_t create_meeting(const std::string& text = kMinutes, std::string_view title = "周会",
                              const std::string& token = {}) {
    auto reply = server().post("/api/meetings",
                               json::object{{"title", title},
                                            {"meeting_date", "2026-12-20"},
                                            {"source_kind", "text"},
                                            {"raw_sha256", domain::sha256_hex(text)},
                                            {"raw_chars", 0},
                                            {"segment_count", 1}},
                               token.empty() ? token_ : token);
    EXPECT_EQ(reply.status, 201) << reply.body;
    return reply.json().at("id").as_int64();
  }

  // Creates and parses a meeting; answers its id.
  std::int64_t parsed_meeting(const std::string& text = kMinutes, const std::string& token = {}) {
    auto id = create_meeting(text, "周会", token);
    auto reply = server().post(path(id, "/parse"), json::object{{"text", text}, {"base_date", "2026-12-20"}},
                               token.empty() ? token_ : token);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return id;
  }

  json::array items(std::string_view target, const std::string& token = {}) {
    auto reply = server().get(target, token.empty() ? token_ : token);
    EXPECT_EQ(reply.status, 200) << target << " " << reply.body;
    auto v = reply.json();
    if (!v.is_object() || !v.as_object().contains("items")) return {};
    return v.at("items").as_array();
  }

  json::array meeting_tasks(std::int64_t meeting_id) { return items(path(meeting_id, "/tasks")); }

  json::object add_manual_task(std::string_view title, json::object extra = {}) {
    extra["title"] = title;
    auto reply = server().post("/api/tasks", extra, token_);
    EXPECT_EQ(reply.status, 201) << reply.body;
    return reply.json().as_object();
  }

  static std::string path(std::int64_t meeting_id, std::string_view rest = {}) {
    return "/api/meetings/" + std::to_string(meeting_id) + std::string(rest);
  }
  static std::string task_path(std::int64_t task_id, std::string_view rest = {}) {
    return "/api/tasks/" + std::to_string(task_id) + std::string(rest);
  }
  static std::string error_code(const HttpReply& reply) {
    auto v = reply.json();
    if (!v.is_object()) return "(no json)";
    const auto* detail = v.as_object().if_contains("detail");
    if (!detail) return "(no detail)";
    if (detail->is_string()) return "(text)";
    return std::string(detail->at("code").as_string());
  }

  std::string token_;

 private:
  static inline std::unique_ptr<ServerProcess> server_;
};

}  // namespace tessaly::testing
