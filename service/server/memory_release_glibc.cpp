#include <atomic>
#include <mutex>

#include "memory_release.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessaly::server {

void release_free_memory() {
#if defined(__GLIBC__)
  // A trim asked for while one runs is done by the one running, once more after it: what the later request
  // freed is given back too, and trims never pile up.
  static std::atomic<bool> wanted{false};
  static std::mutex running;
  wanted = true;
  for (;;) {
    std::unique_lock lock(running, std::try_to_lock);
    if (!lock) return;
    while (wanted.exchange(false)) malloc_trim(0);
    lock.unlock();
    if (!wanted) return;
  }
#endif
}

void bound_allocator_arenas() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, kAllocatorArenas);
#endif
}

}  // namespace tessaly::server
