// The UI's files: media types, caching headers, the history-mode fallback, and no way out of the folder.
#include <gtest/gtest.h>

#include <fstream>

#include "static_files.hpp"
#include "support/server_process.hpp"

namespace tessaly::server {
namespace {
namespace fs = std::filesystem;

// Gives each test a fresh temporary folder: dist_ is what gets served, and base_ around it holds a
// file that must never come out.
class StaticFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the six X characters, so it needs a buffer it can change,
    // and base_ can be set just after the call.
    std::string tmpl = (fs::temp_directory_path() / "tessaly-static-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    base_ = tmpl;
    dist_ = base_ / "dist";
    // Each file contains its own name, which lets a test tell from the body which file was served.
    for (const char* f :
         {"index.html", "sw.js", "manifest.webmanifest", "assets/app-1a2b.js", "assets/app-1a2b.css",
          "assets/font.woff2", "assets/mod.mjs", "assets/app.js.map", "icons/icon.svg", "icons/icon-192.png",
          "favicon.ico", "engine.wasm", "robots.txt", "data.json", "blob.bin", "中文 名.txt"})
      write(dist_ / f, std::string("content of ") + f);
    // Lies beside dist_, so it can be reached just by climbing out of the folder or through a
    // link.
    write(base_ / "secret.txt", "SECRET");
    // Three links for three cases: one to a file outside, one to the parent folder, and one that
    // stays inside and must keep working.
    fs::create_symlink(base_ / "secret.txt", dist_ / "leak.txt");
    fs::create_directory_symlink(base_, dist_ / "up");
    fs::create_symlink(dist_ / "robots.txt", dist_ / "alias.txt");
    // Opened last, when the whole tree is in place.
    auto opened = StaticFiles::open(dist_);
    ASSERT_TRUE(opened.ok());
    files_.emplace(std::move(*opened));
  }
  // remove_all deletes links without following them, so "up", which points back at base_, does no
  // harm.
  void TearDown() override { fs::remove_all(base_); }

  static void write(const fs::path& p, const std::string& text) {
    // An ofstream does not create folders, so "assets" and "icons" have to exist before the file
    // is opened.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // Calls serve() directly, without a socket or an HTTP client, so a path such as "/../secret.txt"
  // arrives exactly as the test wrote it.
  http::Response get(std::string path, std::string method = "GET", http::Headers headers = {}) {
    http::Request r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.headers = std::move(headers);
    return files_->serve(r);
  }

  fs::path base_, dist_;
  // Optional, because the object can be made just after SetUp has created the folder.
  std::optional<StaticFiles> files_;
};

TEST_F(StaticFilesTest, MediaTypesAndCaching) {
  // 31536000 seconds are 365 days. In the table this value goes with the paths under /assets/; the
  // others, index.html and sw.js among them, must be revalidated, or browsers could hold on to an
  // old UI.
  const std::string immutable = "public, max-age=31536000, immutable";
  struct Case {
    const char* path;
    const char* type;
    std::string cache;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8", "no-cache"},
      {"/sw.js", "text/javascript; charset=utf-8", "no-cache"},
      {"/manifest.webmanifest", "application/manifest+json; charset=utf-8", "no-cache"},
      {"/assets/app-1a2b.js", "text/javascript; charset=utf-8", immutable},
      {"/assets/app-1a2b.css", "text/css; charset=utf-8", immutable},
      {"/assets/font.woff2", "font/woff2", immutable},
      {"/assets/mod.mjs", "text/javascript; charset=utf-8", immutable},
      {"/assets/app.js.map", "application/json; charset=utf-8", immutable},
      {"/icons/icon.svg", "image/svg+xml", "no-cache"},
      {"/icons/icon-192.png", "image/png", "no-cache"},
      {"/favicon.ico", "image/x-icon", "no-cache"},
      {"/engine.wasm", "application/wasm", "no-cache"},
      {"/robots.txt", "text/plain; charset=utf-8", "no-cache"},
      {"/data.json", "application/json; charset=utf-8", "no-cache"},
      {"/blob.bin", "application/octet-stream", "no-cache"},
      {"/%E4%B8%AD%E6%96%87%20%E5%90%8D.txt", "text/plain; charset=utf-8", "no-cache"},
      {"/alias.txt", "text/plain; charset=utf-8", "no-cache"},  // a link that stays inside is fine
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = get(c.path);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.header("Content-Type").value_or(""), c.type);
    EXPECT_EQ(r.header("Cache-Control").value_or(""), c.cache);
    // rfind with position 0 can match at the start alone, so this is a "starts with" test.
    EXPECT_EQ(r.body.rfind("content of ", 0), 0u);
  }
}

TEST_F(StaticFilesTest, HistoryFallbackButNotForAssets) {
  // None of these paths names a file in the folder, so the UI's router gets the page and sorts
  // them out. One carries a query and one ends in a slash.
  for (const char* path : {"/", "/meetings/12", "/tasks", "/login?redirect=/stats", "/meetings/"}) {
    SCOPED_TRACE(path);
    auto r = get(path);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "content of index.html");
    EXPECT_EQ(r.header("Content-Type").value_or(""), "text/html; charset=utf-8");
    EXPECT_EQ(r.header("Cache-Control").value_or(""), "no-cache");
  }
  // A missing script must be a plain 404. With index.html in its place the browser would receive
  // HTML where it expects JavaScript.
  auto missing = get("/assets/gone-123.js");
  EXPECT_EQ(missing.status, 404);
  EXPECT_NE(missing.body.find("\"not_found\""), std::string::npos);
  EXPECT_EQ(missing.header("Content-Type").value_or(""), "application/json; charset=utf-8");
}

TEST_F(StaticFilesTest, NothingOutsideTheFolder) {
  // The ways out tried here are plain and percent-encoded dots, encoded slashes, and links to the
  // outside; the last three paths hold a broken escape or an encoded NUL.
  for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/assets/..%2f..%2fsecret.txt", "/..%2Fsecret.txt",
                           "/leak.txt", "/up/secret.txt", "/up/dist/../secret.txt", "/%2E%2E",
                           "/assets/%2e%2e/%2e%2e/secret.txt", "/bad%zzescape", "/nul%00.txt", "/trailing%"}) {
    SCOPED_TRACE(path);
    auto r = get(path);
    EXPECT_EQ(r.body.find("SECRET"), std::string::npos);
    // Either refusal will do, but a 200 will not: the fallback page would also pass the search for
    // SECRET above.
    EXPECT_TRUE(r.status == 404 || r.status == 400) << r.status;
    EXPECT_NE(r.body.find("\"detail\""), std::string::npos);
  }
}

TEST_F(StaticFilesTest, MethodsAndRevalidation) {
  auto post = get("/index.html", "POST");
  EXPECT_EQ(post.status, 405);
  // A 405 has to name the methods that are allowed.
  EXPECT_EQ(post.header("Allow").value_or(""), "GET, HEAD");

  auto first = get("/sw.js");
  auto etag = first.header("ETag");
  ASSERT_TRUE(etag);
  // Sends back the tag from the first answer; since the file has not changed, a 304 without a body
  // is enough. The foreign tag below must bring the full file again.
  auto again = get("/sw.js", "GET", {{"If-None-Match", std::string(*etag)}});
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  auto changed = get("/sw.js", "GET", {{"If-None-Match", "W/\"other\""}});
  EXPECT_EQ(changed.status, 200);
}

TEST_F(StaticFilesTest, ServedByTheBinaryBesideTheApi) {
  // Starts the real binary on the folder from SetUp, to see that files and API calls are told
  // apart on one port.
  testing::ServerProcess server({"--static", dist_.string()});
  auto index = server.get("/");
  EXPECT_EQ(index.status, 200);
  EXPECT_EQ(index.body, "content of index.html");
  EXPECT_EQ(server.get("/meetings/3").body, "content of index.html");

  auto health = server.get("/api/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_TRUE(health.json().as_object().contains("version"));
  // Unknown calls under /api are the service's 404, never the UI's index.html.
  auto unknown = server.get("/api/no-such-call");
  EXPECT_EQ(unknown.status, 404);
  // The page's text contains "index", so its absence shows that the fallback did not answer.
  EXPECT_EQ(unknown.body.find("index"), std::string::npos);

  auto head = server.request("HEAD", "/assets/app-1a2b.js");
  EXPECT_EQ(head.status, 200);
  // The length is that of the file's text, 29 bytes, although HEAD sends none of them.
  EXPECT_EQ(head.header("Content-Length").value_or(""),
            std::to_string(std::string("content of assets/app-1a2b.js").size()));
  EXPECT_TRUE(head.body.empty());
  EXPECT_EQ(server.get("/../secret.txt").body.find("SECRET"), std::string::npos);
}

}  // namespace
}  // namespace tessaly::server
