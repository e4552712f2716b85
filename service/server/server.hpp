#pragma once
// tessaly-service's front: listens, runs the I/O threads and the worker pool, and shuts down in order on
// SIGTERM/SIGINT (stop accepting, let running requests finish, then close the service and its database).
#include <memory>
#include <string>

#include "cli.hpp"
#include "common/result.hpp"

namespace tessaly::server {

class Server {
 public:
  static Result<std::unique_ptr<Server>> open(const CliOptions& options);
  virtual ~Server() = default;
  virtual std::string url() const = 0;
  // Blocks until SIGTERM or SIGINT; gives the exit code.
  virtual int run() = 0;
};

// I/O threads and worker threads for the CPUs this process may use.
struct ThreadCounts {
  int io = 1;
  int workers = 4;
};
ThreadCounts thread_counts_for(int cpus);
int usable_cpus();

}  // namespace tessaly::server
