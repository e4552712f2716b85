#pragma once
// Command line and environment of tessaly-service. Flags win over their environment variables.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "config.hpp"
#include "listen_address.hpp"

namespace tessaly::server {

struct CliOptions {
  Config config;
  ListenAddress listen;
  std::optional<std::filesystem::path> static_dir;  // none: no UI files are served
  bool show_help = false;
};

using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// args without the program name. A usage mistake is an error whose message is shown as it stands.
Result<CliOptions> parse_cli(const std::vector<std::string>& args, const EnvLookup& env);
EnvLookup process_environment();
const char* usage_text();

}  // namespace tessaly::server
