#include "app/start.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/handlers.hpp"
#include "app/options.hpp"
#include "assets/asset_server.hpp"
#include "config/content_policy.hpp"
#include "config/shell_marker.hpp"
#include "config/window_settings.hpp"

namespace tessaly::host::app {

namespace {

constexpr const char* dev_server_url = "http://localhost:5173/app/";

}  // namespace

int run_host(int argc, char** argv, const config::Identity& identity, assets::AssetTable assets,
             const StartOverrides& overrides) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto options = parse_options(args, std::getenv("TESSALY_SERVICE_URL"));
  if (!options) {
    std::fprintf(stderr, "tessaly: %s\n", options.error().message.c_str());
    return 2;
  }

  // The page's first files are decoded while the window and the web process start.
  std::jthread warm_assets([assets] { assets::warm(assets); });

  platform::ShellConfig config;
  config.identity = identity;
  config.window = config::main_window;
  if (!overrides.start_path.empty()) config.start_path = overrides.start_path;
  config.mock_capture_devices = overrides.mock_capture_devices;
  if (options->dev_server) config.dev_url = dev_server_url;
  config.assets = assets;
  config.icons = assets::embedded_icons();
  config.content_policy = config::content_security_policy();
  config.marker_script = config::shell_marker_script(identity.version) + overrides.extra_script;
  config.data_dir = platform::user_data_dir(identity.app_id);

  // The backend's worker threads must outlive the event loop's last request, so it lives here.
  auto backend = options->service_url.empty() ? api::make_local_backend(config.data_dir + "/tessaly.sqlite3")
                                              : api::make_forward_backend(options->service_url);
  config.api = backend.get();

  auto hooks = host_hooks();
  hooks.page_title = overrides.page_title;
  hooks.setup = [setup = hooks.setup, api = backend.get()](platform::Shell& shell) {
    api->warm();  // the window is up: the service opens beside the page's first load
    return setup ? setup(shell) : ok_status();
  };
  return platform::run(config, hooks, argc, argv);
}

}  // namespace tessaly::host::app
