#include "api/deps.hpp"

namespace tessaly::api {

void register_stats_routes(Router& /*router*/, Deps& /*deps*/) {}

}  // namespace tessaly::api
