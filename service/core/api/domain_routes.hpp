#pragma once
// Route groups of the meeting and task calls that register_meeting_routes and register_task_routes
// split into files of their own.
#include "api/deps.hpp"

namespace tessaly::api {

void register_review_routes(Router& router, Deps& deps);  // parse, re-parse, adoption

}  // namespace tessaly::api
