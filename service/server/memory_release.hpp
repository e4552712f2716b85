#pragma once
// Gives the allocator's free memory back to the system after a large request. glibc keeps what a thread's
// arena once held: with a worker pool, every worker keeps the high-water mark of the largest text it analysed,
// and a long-running instance grows to many times its working set.
#include <cstddef>

namespace tessaly::server {

// Arenas glibc may create: each keeps what it once held, and without a bound there is one per worker thread.
// Four keep allocation from serialising the workers (measured in bench/service/run_memory.sh).
inline constexpr int kAllocatorArenas = 4;

// Requests (body plus answer) at least this large are followed by a trim.
inline constexpr std::size_t kTrimAfterBytes = 1024 * 1024;

// Returns free memory of every arena to the system; a no-op where the allocator does that itself. One trim runs
// at a time; a call while one runs makes it go once more and returns at once.
void release_free_memory();
// Applies kAllocatorArenas; call before threads start.
void bound_allocator_arenas();

}  // namespace tessaly::server
