#pragma once
// Gives the allocator's free memory back to the system after a large request. glibc keeps what a thread's
// arena once held: with a worker pool, every worker keeps the high-water mark of the largest text it analysed,
// and a long-running instance grows to many times its working set.
#include <cstddef>

namespace tessaly::server {

// Requests (body plus answer) at least this large are followed by a trim.
inline constexpr std::size_t kTrimAfterBytes = 1024 * 1024;

// Returns free memory of every arena to the system; a no-op where the allocator does that itself. At most one
// runs at a time: one that finds another running returns at once.
void release_free_memory();

}  // namespace tessaly::server
