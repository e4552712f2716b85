// Router: matching, ids, methods, sign-in checks and the guarantee that nothing escapes as an exception.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <stdexcept>

#include "api/error_response.hpp"
#include "api/router.hpp"

namespace tessaly::api {
namespace {

namespace json = boost::json;

// Writes the id and user that the router put into the context back as JSON, so a test can read
// from the body what a handler would see. Where the path has no {id} or the route is public, the
// tests expect 0.
http::Response echo(const RequestContext& ctx) {
  return json_response(200, json::serialize(json::object{{"id", ctx.id}, {"user", ctx.user_id}}));
}

// The token callback has three outcomes: "good" signs in user 42, "broken" fails with an internal
// error, and anything else is unauthorized. The table below relies on these exact tokens.
Router make_router() {
  Router router([](std::string_view token) -> Result<std::int64_t> {
    if (token == "good") return std::int64_t{42};
    if (token == "broken") return make_error(ErrorCode::internal, "database gone");
    return make_error(ErrorCode::unauthorized, "登录已失效，请重新登录");
  });
  router.add("GET", "/api/items", Access::Public, [](RequestContext& c) -> Result<http::Response> { return echo(c); });
  router.add("POST", "/api/items", Access::Signed, [](RequestContext& c) -> Result<http::Response> { return echo(c); });
  router.add("GET", "/api/items/{id}", Access::Signed,
             [](RequestContext& c) -> Result<http::Response> { return echo(c); });
  // Public although it has an {id}, so the id is tested apart from sign-in: /api/items/5/tags must
  // echo id 5 with user 0.
  router.add("DELETE", "/api/items/{id}/tags", Access::Public,
             [](RequestContext& c) -> Result<http::Response> { return echo(c); });
  router.add("GET", "/api/throws", Access::Public,
             [](RequestContext&) -> Result<http::Response> { throw std::runtime_error("handler bug"); });
  router.add("GET", "/api/refuses", Access::Public, [](RequestContext&) -> Result<http::Response> {
    return make_error(ErrorCode::validation_error, "坏了", {{"title", "不能为空"}});
  });
  return router;
}

// Sends each row through the router and checks the status first, then the body rules for that
// status. The id rows fix the accepted form: 9223372036854775807, the largest int64, passes, while
// one more, 0, -3, 007 and 1e3 give 404. A known path with an unregistered method gives 405 even
// without a token.
TEST(Router, DispatchTable) {
  struct Case {
    const char* method;
    const char* path;
    const char* auth;  // Authorization header, or nullptr
    int status;
    std::int64_t id;  // expected ids in the echo (200 only)
    std::int64_t user;
  };
  const Case cases[] = {
      {"GET", "/api/items", nullptr, 200, 0, 0},
      {"POST", "/api/items", "Bearer good", 200, 0, 42},
      {"POST", "/api/items", "bearer good", 200, 0, 42},
      {"POST", "/api/items", nullptr, 401, 0, 0},
      {"POST", "/api/items", "Bearer", 401, 0, 0},
      {"POST", "/api/items", "Bearer ", 401, 0, 0},
      {"POST", "/api/items", "Basic good", 401, 0, 0},
      {"POST", "/api/items", "Bearer stale", 401, 0, 0},
      {"POST", "/api/items", "Bearer broken", 500, 0, 0},
      {"GET", "/api/items/17", "Bearer good", 200, 17, 42},
      {"GET", "/api/items/9223372036854775807", "Bearer good", 200, 9223372036854775807, 42},
      {"GET", "/api/items/9223372036854775808", "Bearer good", 404, 0, 0},
      {"GET", "/api/items/0", "Bearer good", 404, 0, 0},
      {"GET", "/api/items/-3", "Bearer good", 404, 0, 0},
      {"GET", "/api/items/007", "Bearer good", 404, 0, 0},
      {"GET", "/api/items/1e3", "Bearer good", 404, 0, 0},
      {"GET", "/api/items/abc", "Bearer good", 404, 0, 0},
      {"GET", "/api/items/12", nullptr, 401, 0, 0},
      {"DELETE", "/api/items/5/tags", nullptr, 200, 5, 0},
      {"DELETE", "/api/items//tags", nullptr, 404, 0, 0},
      {"GET", "/api/items/5/tags", nullptr, 405, 0, 0},
      {"PUT", "/api/items", nullptr, 405, 0, 0},
      {"GET", "/api/nothing", nullptr, 404, 0, 0},
      {"GET", "/api/items/", nullptr, 404, 0, 0},
      {"GET", "/api", nullptr, 404, 0, 0},
      {"GET", "/api/throws", nullptr, 500, 0, 0},
      {"GET", "/api/refuses", nullptr, 422, 0, 0},
  };
  const Router router = make_router();
  for (const auto& c : cases) {
    http::Request request;
    request.method = c.method;
    request.path = c.path;
    // A null auth leaves the header out, which is a different case from "Bearer" or "Bearer " with
    // no token after it.
    if (c.auth) request.headers.emplace_back("authorization", c.auth);
    const http::Response response = router.dispatch(request);
    const std::string label = std::string(c.method) + " " + c.path;
    ASSERT_EQ(response.status, c.status) << label << ": " << response.body;
    ASSERT_TRUE(response.header("Content-Type").has_value()) << label;
    // parse throws on text that isn't JSON, so error responses have to be JSON as well.
    const json::value body = json::parse(response.body);
    if (c.status == 200) {
      EXPECT_EQ(body.at("id").as_int64(), c.id) << label;
      EXPECT_EQ(body.at("user").as_int64(), c.user) << label;
    } else {
      // Must be an ASSERT, because at("detail") below throws when the key is missing.
      ASSERT_TRUE(body.as_object().contains("detail")) << label;
    }
    if (c.status == 401) {
      // One text covers a missing header, a wrong scheme and a refused token.
      EXPECT_EQ(body.at("detail"), "登录已失效，请重新登录") << label;
    }
    // Reached by the token "broken" and by the throwing handler. Both must show this general text,
    // so neither "database gone" nor "handler bug" reaches the client.
    if (c.status == 500) {
      EXPECT_EQ(body.at("detail"), "服务内部错误") << label;
    }
    if (c.status == 405) {
      EXPECT_TRUE(response.header("Allow").has_value()) << label;
    }
  }
}

TEST(Router, RefusalsCarryCodeMessageAndFields) {
  const Router router = make_router();
  http::Request request;
  request.method = "GET";
  request.path = "/api/refuses";
  const json::value body = json::parse(router.dispatch(request).body);
  // For a handler's refusal, detail is an object with code, message and fields, whereas the 401
  // and 500 rows above expect a plain string.
  const auto& detail = body.at("detail");
  EXPECT_EQ(detail.at("code"), "validation_error");
  EXPECT_EQ(detail.at("message"), "坏了");
  ASSERT_EQ(detail.at("fields").as_array().size(), 1u);
  EXPECT_EQ(detail.at("fields").at(0).at("field"), "title");
}

TEST(Router, RequestTimeComesFromTheGivenClock) {
  const auto fixed = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  // The second argument replaces the clock. The lambda copies the fixed time, so c.now is the same
  // at every request.
  Router router([](std::string_view) -> Result<std::int64_t> { return std::int64_t{1}; }, [=] { return fixed; });
  router.add("GET", "/api/now", Access::Public, [](RequestContext& c) -> Result<http::Response> {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(c.now.time_since_epoch()).count();
    return json_response(200, std::to_string(s));
  });
  http::Request request;
  request.method = "GET";
  request.path = "/api/now";
  EXPECT_EQ(router.dispatch(request).body, "1700000000");
}

}  // namespace
}  // namespace tessaly::api
