// Local mode answers through the service's own error table, also when its data cannot be opened.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>

#include <unistd.h>

#include "api/api_backend.hpp"

namespace tessaly::host::api {
namespace {

TEST(LocalBackend, UnopenableDataAnswersTheServicesUnavailableError) {
  // A data path below a plain file: no directory can be made there.
  const auto blocker = std::filesystem::temp_directory_path() / ("tessaly-host-blocker-" + std::to_string(::getpid()));
  std::FILE* file = std::fopen(blocker.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  auto backend = make_local_backend((blocker / "data" / "tessaly.sqlite3").string());

  std::promise<http::Response> answered;
  http::Request request;
  request.method = "GET";
  request.path = "/api/health";
  backend->handle(request, [&answered](http::Response response) { answered.set_value(std::move(response)); });
  auto future = answered.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  const http::Response response = future.get();
  std::filesystem::remove(blocker);

  EXPECT_EQ(response.status, 503);
  EXPECT_EQ(response.header("Content-Type"), "application/json; charset=utf-8");
  const auto detail = boost::json::parse(response.body).at("detail");
  EXPECT_EQ(detail.at("code").as_string(), "unavailable");
  EXPECT_EQ(detail.at("message").as_string(), "本地数据无法打开");
}

}  // namespace
}  // namespace tessaly::host::api
