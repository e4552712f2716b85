/*
 * A ticket lock: a thread's outermost turn waits for its number and passes service on when
 * destroyed.
 */
#include "store/write_turns.hpp"

namespace tessaly::store {
namespace {

thread_local bool holding_turn = false;

}  // namespace

WriteTurns::Turn::Turn(WriteTurns& turns) : turns_(turns), nested_(holding_turn) {
  if (nested_) return;
  holding_turn = true;
  std::unique_lock lock(turns_.mutex_);
  const std::uint64_t ticket = turns_.next_++;
  turns_.changed_.wait(lock, [&] { return turns_.serving_ == ticket; });
}

WriteTurns::Turn::~Turn() {
  if (nested_) return;
  holding_turn = false;
  {
    std::lock_guard lock(turns_.mutex_);
    // Advanced under the mutex, so a waiter cannot miss the wakeup between its check and its
    // sleep.
    ++turns_.serving_;
  }
  turns_.changed_.notify_all();
}

}  // namespace tessaly::store
