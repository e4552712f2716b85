#include "api/deps.hpp"

namespace tessaly::api {

void register_meeting_routes(Router& /*router*/, Deps& /*deps*/) {}

}  // namespace tessaly::api
