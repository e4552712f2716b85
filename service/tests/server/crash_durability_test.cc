// kill -9 in the middle of a stream of writes: after a restart on the same database every write that was
// acknowledged with a 2xx is there.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/json.hpp>
#include <mutex>
#include <set>
#include <thread>

#include "support/server_process.hpp"

namespace tessaly::testing {
namespace {

std::set<std::string> stored_titles(ServerProcess& server, const std::string& token) {
  std::set<std::string> titles;
  for (int offset = 0;; offset += 1000) {
    auto page = server.get("/api/tasks?limit=1000&offset=" + std::to_string(offset), token);
    EXPECT_EQ(page.status, 200) << page.body;
    if (page.status != 200) break;
    const auto body = page.json();
    const auto& items = body.at("items").as_array();
    for (const auto& item : items) titles.insert(std::string(item.at("title").as_string()));
    if (items.size() < 1000) break;
  }
  return titles;
}

TEST(CrashDurability, AcknowledgedWritesSurviveKillNine) {
  ServerProcess server;
  const std::string token = sign_up(server, "crash@example.org");

  std::mutex mutex;
  std::set<std::string> acknowledged;
  std::atomic<int> acks{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      try {
        HttpConnection conn(server.port(), 30s);
        for (int i = 0; i < 5000; ++i) {
          std::string title = "crash-" + std::to_string(w) + "-" + std::to_string(i);
          auto body = boost::json::serialize(boost::json::object{{"title", title}, {"priority", "high"}});
          auto reply = conn.request("POST", "/api/tasks", body,
                                    {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}});
          if (reply.status / 100 != 2) break;
          std::lock_guard lock(mutex);
          acknowledged.insert(title);
          ++acks;
        }
      } catch (const std::exception&) {
        // The kill cut the connection; what was acknowledged before is what counts.
      }
    });
  }
  for (int waited = 0; acks < 200 && waited < 3000; ++waited) std::this_thread::sleep_for(10ms);
  server.kill_hard();
  for (auto& t : writers) t.join();
  ASSERT_GE(acks.load(), 1) << server.log();

  server.restart();
  auto stored = stored_titles(server, token);
  std::size_t missing = 0;
  for (const auto& title : acknowledged) missing += stored.count(title) == 0;
  EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged writes";

  // The database takes new writes after the recovery.
  auto more = server.post("/api/tasks", boost::json::object{{"title", "after-restart"}}, token);
  EXPECT_EQ(more.status / 100, 2) << more.body;
}

}  // namespace
}  // namespace tessaly::testing
