// Path resolution of the embedded table, the answer's type and body, and the policy on every HTML page.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assets/asset_server.hpp"
#include "config/content_policy.hpp"

namespace tessaly::host::assets {
AssetTable fixture_assets();
}

namespace tessaly::host::assets {
namespace {

// The path has to begin with a slash, as it is joined directly to the folder. An unreadable file
// gives an empty string, so a comparison with real content fails instead of passing unnoticed.
std::string fixture_file(std::string_view path) {
  std::ifstream in(std::string(TESSALY_FIXTURE_DIST) + std::string(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The cases cover an exact path, a name that gains .html, a folder that gains /index.html, and
// /index.html as the last resort. A missing leading slash or an extra trailing one makes no
// difference: about finds /about.html, and /docs/ finds /docs/index.html.
TEST(AssetResolution, FindsEachPathByTheFallbackOrder) {
  const struct {
    std::string_view request;
    std::string_view entry;
  } cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/about", "/about.html"},
      {"/about.html", "/about.html"},
      {"about", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/assets/app-Bx1.js", "/assets/app-Bx1.js"},
      {"/manifest.webmanifest", "/manifest.webmanifest"},
      {"/icons/icon-192.svg", "/icons/icon-192.svg"},
      {"/meetings", "/index.html"},  // history-mode route
      {"/meetings/12", "/index.html"},
      {"/assets/gone-1.js", "/index.html"},  // a stale bundle name still gets the page, never a 404
      {"/ABOUT", "/index.html"},             // paths are case-sensitive
  };
  for (const auto& c : cases) {
    // The entry is read after the temporary table is gone, so entries must live outside the table
    // object.
    const AssetEntry* entry = resolve(fixture_assets(), c.request);
    // A fatal check, because the next line dereferences the entry.
    ASSERT_NE(entry, nullptr) << c.request;
    EXPECT_EQ(entry->path, c.entry) << c.request;
  }
}

TEST(AssetServing, AnswersTheFileWithItsTypeAndThePolicyOnHtml) {
  const std::string policy = config::content_security_policy();
  const struct {
    std::string_view request;
    std::string_view file;
    std::string_view type;
    bool html;
  } cases[] = {
      {"/", "/index.html", "text/html; charset=utf-8", true},
      {"/about", "/about.html", "text/html; charset=utf-8", true},
      {"/meetings/3", "/index.html", "text/html; charset=utf-8", true},
      {"/assets/app-Bx1.js", "/assets/app-Bx1.js", "text/javascript; charset=utf-8", false},
      {"/manifest.webmanifest", "/manifest.webmanifest", "application/manifest+json", false},
      {"/icons/icon-192.svg", "/icons/icon-192.svg", "image/svg+xml", false},
  };
  for (const auto& c : cases) {
    const http::Response response = serve(fixture_assets(), c.request, policy);
    EXPECT_EQ(response.status, 200) << c.request;
    // Compares body only, so serve has to fill that field here and not just shared_body.
    EXPECT_EQ(response.body, fixture_file(c.file)) << c.request;
    EXPECT_EQ(response.header("Content-Type").value_or(""), c.type) << c.request;
    const auto csp = response.header("Content-Security-Policy");
    // Checks both directions: HTML must carry the policy, and other types must not. The route
    // /meetings/3 counts as HTML because it is answered with the index page.
    EXPECT_EQ(csp.has_value(), c.html) << c.request;
    if (c.html) {
      EXPECT_EQ(*csp, policy) << c.request;
    }
  }
}

TEST(AssetServing, AnEmptyTableOrABrokenEntryIsAnErrorNotACrash) {
  EXPECT_EQ(serve(AssetTable{}, "/", "p").status, 404);
  const unsigned char garbage[] = {0xff, 0x00, 0x13, 0x37};
  // The entry holds 4 bytes of data but gives 100 in its last field. It must be answered with 500
  // and no partial body.
  const AssetEntry broken[] = {{"/index.html", garbage, sizeof garbage, 100}};
  const auto response = serve(AssetTable(broken), "/", "p");
  EXPECT_EQ(response.status, 500);
  EXPECT_TRUE(response.body.empty());
}

TEST(ContentPolicy, ListsTheDirectivesInOrder) {
  // The whole string is compared, so order, spacing and the missing final semicolon all count. Any
  // change to the policy has to be repeated here.
  EXPECT_EQ(config::content_security_policy(),
            "default-src 'self'; script-src 'self' 'unsafe-inline' 'unsafe-eval'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob:; font-src 'self' data:; media-src 'self' blob: data:; "
            "worker-src 'self' blob:; connect-src 'self' ipc: http://ipc.localhost https: http:; "
            "object-src 'none'; base-uri 'self'; form-action 'self'; frame-ancestors 'none'");
}

}  // namespace
}  // namespace tessaly::host::assets
