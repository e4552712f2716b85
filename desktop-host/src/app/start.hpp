#pragma once
#include "assets/asset_table.hpp"
#include "config/identity.hpp"
#include "platform/platform.hpp"

namespace tessaly::host::app {

struct StartOverrides {
  std::string start_path;                                              // default "/index.html"
  std::function<void(platform::Shell&, std::string_view)> page_title;  // test observer
  std::string extra_script;           // run at document start after the markers (benchmarks)
  bool mock_capture_devices = false;  // display tests record without a sound card
};

// The whole start-up: options, the /api backend, the shell's configuration and hooks, then the event loop.
int run_host(int argc, char** argv, const config::Identity& identity, assets::AssetTable assets,
             const StartOverrides& overrides = {});

}  // namespace tessaly::host::app
