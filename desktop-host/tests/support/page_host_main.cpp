// tessaly-host-test: the real host with the test page embedded. --page-test MODE loads the page in that
// mode; every page title is printed, and a "result:" title ends the run (exit 0 for pass, 1 for fail).
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/start.hpp"

namespace {

constexpr guint run_limit_seconds = 90;  // a page that never reports must not hang the suite
tessaly::host::platform::Shell* seen_shell = nullptr;

gboolean on_run_limit(gpointer) {
  std::printf("title-test: no result within %u s\n", run_limit_seconds);
  std::fflush(stdout);
  if (seen_shell != nullptr) {
    seen_shell->exit(3);
  } else {
    std::_Exit(3);
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = "ticker";
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--page-test" && i + 1 < argc) {
      mode = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  rest.push_back(nullptr);

  tessaly::host::app::StartOverrides overrides;
  overrides.start_path = "/index.html?mode=" + mode;
  overrides.mock_capture_devices = true;
  const bool reports = mode != "ticker";
  overrides.page_title = [reports](tessaly::host::platform::Shell& shell, std::string_view title) {
    seen_shell = &shell;
    std::printf("title: %.*s\n", static_cast<int>(title.size()), title.data());
    std::fflush(stdout);
    if (reports && title.starts_with("result:")) shell.exit(title.starts_with("result:pass") ? 0 : 1);
  };
  if (reports) g_timeout_add_seconds(run_limit_seconds, on_run_limit, nullptr);
  return tessaly::host::app::run_host(static_cast<int>(rest.size()) - 1, rest.data(), {.app_id = TESSALY_APP_ID},
                                      tessaly::host::assets::embedded_assets(), overrides);
}
