/*
 * Routes each request by its path and turns any exception into an internal error response.
 */
#include "dispatcher.hpp"

#include "api/error_response.hpp"

namespace tessaly::server {

// "/api" and "/api/x" match, while "/apiary" goes to the UI files.
bool is_api_path(std::string_view path) { return path == "/api" || path.substr(0, 5) == "/api/"; }

http::Response Dispatcher::dispatch(const http::Request& request) const {
  try {
    if (is_api_path(request.path)) return service_.handle(request);
    if (files_) return files_->serve(request);
    return api::error_response(make_error(ErrorCode::not_found, "文件不存在"));
  } catch (...) {
    return api::error_response(make_error(ErrorCode::internal, "unexpected exception"));
  }
}

}  // namespace tessaly::server
