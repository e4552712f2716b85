/*
 * Joins a fixed table of directives into one policy string in table order, each as name, space,
 * sources. Only connect-src depends on the caller, through ipc_origin.
 */
#include "config/content_policy.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace tessaly::host::config {

std::string content_security_policy(const std::string& ipc_origin) {
  // Kept in a named local because the table stores string_views; it must live until the loop below
  // has copied it.
  const std::string connect = "'self' ipc: " + ipc_origin + " https: http:";
  const std::array<std::pair<std::string_view, std::string_view>, 12> directives{{
      {"default-src", "'self'"},
      {"script-src", "'self' 'unsafe-inline' 'unsafe-eval'"},
      {"style-src", "'self' 'unsafe-inline'"},
      {"img-src", "'self' data: blob:"},
      {"font-src", "'self' data:"},
      {"media-src", "'self' blob: data:"},
      {"worker-src", "'self' blob:"},
      {"connect-src", connect},
      {"object-src", "'none'"},
      {"base-uri", "'self'"},
      {"form-action", "'self'"},
      {"frame-ancestors", "'none'"},
  }};
  std::string policy;
  for (const auto& [name, sources] : directives) {
    // The separator goes before every entry but the first, so the string has no trailing "; ".
    if (!policy.empty()) policy += "; ";
    policy.append(name).append(" ").append(sources);
  }
  return policy;
}

}  // namespace tessaly::host::config
