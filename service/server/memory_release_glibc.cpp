#include <atomic>

#include "memory_release.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessaly::server {

void release_free_memory() {
#if defined(__GLIBC__)
  static std::atomic<bool> running{false};
  if (running.exchange(true)) return;
  malloc_trim(0);
  running = false;
#endif
}

}  // namespace tessaly::server
