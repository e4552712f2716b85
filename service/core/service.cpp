/*
 * Assembles the service and turns each request into a response. Opening checks the mail settings,
 * settles the code key and opens the database, then hands the results to one object that registers
 * the route groups on its router. A request under /api goes to that router, whose callback turns a
 * token into a caller through the session check. Failures while opening come back as a Result,
 * while exceptions during a request become error responses.
 */
#include "service.hpp"

#include <iostream>

#include "analysis/analyzer.hpp"
#include "api/deps.hpp"
#include "api/error_response.hpp"
#include "api/router.hpp"
#include "auth/code_key.hpp"
#include "auth/crypto.hpp"
#include "auth/sessions.hpp"
#include "common/date.hpp"
#include "store/database.hpp"

namespace tessaly {
namespace {

using Clock = std::function<std::chrono::system_clock::time_point()>;

class ServiceImpl final : public Service {
 public:
  ServiceImpl(Config config, std::unique_ptr<store::Database> db, std::unique_ptr<analysis::Analyzer> analyzer)
      : config_(std::move(config)),
        db_(std::move(db)),
        analyzer_(std::move(analyzer)),
        clock_([] { return std::chrono::system_clock::now(); }),
        deps_{*db_, config_, *analyzer_, clock_},
        router_(
            [this](std::string_view token) -> Result<api::Caller> {
              auto who = auth::verify_session(*db_, token, unix_millis(clock_()));
              if (!who) return who.take_error();
              return api::Caller{who->user_id, who->account_version};
            },
            clock_) {
    api::register_health_routes(router_, deps_);
    api::register_account_routes(router_, deps_);
    api::register_meeting_routes(router_, deps_);
    api::register_task_routes(router_, deps_);
    api::register_stats_routes(router_, deps_);
  }

  http::Response handle(const http::Request& request) override {
    try {
      // The slash matters: /api and /api/tasks pass, /apiary does not.
      if (request.path != "/api" && !request.path.starts_with("/api/")) {
        return api::error_response(make_error(ErrorCode::not_found, "请求的接口不存在"));
      }
      return router_.dispatch(request);
    } catch (const std::exception& e) {
      std::cerr << "internal error: " << e.what() << '\n';
    } catch (...) {
      std::cerr << "internal error: unknown exception\n";
    }
    // Building the error response can itself throw, for instance when memory runs out, so the last
    // resort is a bare 500 with no body.
    try {
      return api::error_response(make_error(ErrorCode::internal, "unexpected"));
    } catch (...) {
      http::Response bare;
      bare.status = 500;
      return bare;
    }
  }

 private:
  // Members are initialised in this order, whatever the constructor's list says: deps_
  // dereferences db_ and analyzer_, so both must stay above it.
  Config config_;
  std::unique_ptr<store::Database> db_;
  std::unique_ptr<analysis::Analyzer> analyzer_;
  Clock clock_;
  api::Deps deps_;
  api::Router router_;
};

}  // namespace

Result<std::unique_ptr<Service>> Service::open(const Config& config) {
  if (!auth::init_crypto()) return make_error(ErrorCode::internal, "无法初始化随机数源（libsodium）");
  if (config.smtp && !config.smtp->url.empty() && config.smtp->mail_from.empty()) {
    return make_error(ErrorCode::bad_request, "配置了 SMTP 服务器时必须同时给出发件地址（--mail-from）");
  }
  Config resolved = config;
  // Settled before the database is opened, so a failure here leaves the database untouched.
  auto code_key = auth::resolve_code_key(config);
  if (!code_key) return code_key.take_error();
  resolved.code_key = std::move(*code_key);
  auto db = store::open_database(config.db_url);
  if (!db) return db.take_error();
  try {
    // A constructor can't return a Result, so what it throws is caught here.
    return std::unique_ptr<Service>(new ServiceImpl(resolved, std::move(*db), analysis::make_rule_analyzer()));
  } catch (const std::exception& e) {
    return make_error(ErrorCode::internal, std::string("服务初始化失败: ") + e.what());
  }
}

}  // namespace tessaly
