#pragma once
// The meeting service as a library: open it on a database, hand it requests. Both fronts (the standalone
// HTTP server and the desktop host's in-process bridge) use exactly this.
#include <memory>

#include "common/result.hpp"
#include "config.hpp"
#include "http/message.hpp"

namespace tessaly {

class Service {
 public:
  // Opens (and migrates) the database named by config.db_url.
  static Result<std::unique_ptr<Service>> open(const Config& config);

  virtual ~Service() = default;

  // Answers one request whose path starts with "/api". Thread-safe: the fronts call it from worker
  // threads. Never throws; every failure is an error response with an ErrorBody.
  virtual http::Response handle(const http::Request& request) = 0;
};

}  // namespace tessaly
