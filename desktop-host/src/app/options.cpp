/*
 * Starts from the environment's address, lets arguments replace it in order, so the last one wins,
 * and checks only the final value.
 */
#include "app/options.hpp"

#include <string_view>

namespace tessaly::host::app {

namespace {

bool is_service_address(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (url.starts_with(scheme) && url.size() > scheme.size()) return true;
  }
  return false;
}

}  // namespace

Result<Options> parse_options(const std::vector<std::string>& args, const char* service_url_env) {
  Options options;
  if (service_url_env != nullptr) options.service_url = service_url_env;
  constexpr std::string_view flag = "--service-url";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == flag) {
      if (i + 1 >= args.size()) return make_error(ErrorCode::bad_request, "--service-url needs an address");
      // Takes the next argument whatever it is: "--service-url --dev" makes "--dev" the address,
      // which the check below refuses.
      options.service_url = args[++i];
    } else if (arg.starts_with(flag) && arg.size() > flag.size() && arg[flag.size()] == '=') {
      // "--service-url=" gives an empty address, which overrides the environment and selects local
      // mode.
      options.service_url = std::string(arg.substr(flag.size() + 1));
    } else if (arg == "--dev") {
      options.dev_server = true;
    }
  }
  if (!options.service_url.empty() && !is_service_address(options.service_url)) {
    return make_error(ErrorCode::bad_request,
                      "the service address must start with http:// or https://: " + options.service_url);
  }
  return options;
}

}  // namespace tessaly::host::app
