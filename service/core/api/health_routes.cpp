/*
 * Registers a public health call that answers with the configured version, copied into the handler
 * so that it needs no later access to deps.
 */
#include <boost/json.hpp>

#include "api/deps.hpp"
#include "api/responses.hpp"

namespace tessaly::api {

void register_health_routes(Router& router, Deps& deps) {
  const std::string version = deps.config.version;
  router.add("GET", "/api/health", Access::Public, [version](RequestContext&) -> Result<http::Response> {
    return json_ok(boost::json::object{{"version", version}});
  });
}

}  // namespace tessaly::api
