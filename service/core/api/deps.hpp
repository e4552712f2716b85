#pragma once
// What route handlers are built with. Each group of calls registers its routes from its own file.
#include <chrono>
#include <functional>

#include "analysis/analyzer.hpp"
#include "api/router.hpp"
#include "config.hpp"
#include "store/database.hpp"

namespace tessaly::api {

struct Deps {
  store::Database& db;
  const Config& config;
  const analysis::Analyzer& analyzer;
  std::function<std::chrono::system_clock::time_point()> clock;  // tests may move time
};

void register_health_routes(Router& router, Deps& deps);   // GET /api/health
void register_account_routes(Router& router, Deps& deps);  // /api/auth/...
void register_meeting_routes(Router& router, Deps& deps);  // /api/meetings...
void register_task_routes(Router& router, Deps& deps);     // /api/tasks...
void register_stats_routes(Router& router, Deps& deps);    // /api/stats

}  // namespace tessaly::api
