#pragma once
// The host's few start options. Unknown arguments are ignored: a second start hands any command line over.
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tessaly::host::app {

struct Options {
  std::string service_url;  // empty: local mode, "/api" answered in-process
  bool dev_server = false;  // load the UI from the local development server instead of the embedded files
};

// --service-url URL (or --service-url=URL) wins over TESSALY_SERVICE_URL; the address must be http(s).
Result<Options> parse_options(const std::vector<std::string>& args, const char* service_url_env);

}  // namespace tessaly::host::app
