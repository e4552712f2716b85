#pragma once
// Where the page's "/api" requests go: the in-process service (local mode) or a configured service address.
#include <functional>
#include <memory>
#include <string>

#include "http/message.hpp"

namespace tessaly::host::api {

using Reply = std::function<void(http::Response)>;

class ApiBackend {
 public:
  virtual ~ApiBackend() = default;
  // Returns at once; reply runs later on a worker thread, exactly once.
  virtual void handle(http::Request request, Reply reply) = 0;
  // Starts what the first request would otherwise wait for, off the caller's thread.
  virtual void warm() {}
};

// Local mode: tessaly::Service on the SQLite file at db_path, answered on worker threads.
std::unique_ptr<ApiBackend> make_local_backend(const std::string& db_path);

// Forwarding mode: method, headers, body and status pass unchanged; an unreachable service answers 502.
std::unique_ptr<ApiBackend> make_forward_backend(std::string service_url);

}  // namespace tessaly::host::api
