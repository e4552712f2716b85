#include "store/write_turns.hpp"

namespace tessaly::store {

WriteTurns::Turn::Turn(WriteTurns& turns) : turns_(turns) {
  std::unique_lock lock(turns_.mutex_);
  const std::uint64_t ticket = turns_.next_++;
  turns_.changed_.wait(lock, [&] { return turns_.serving_ == ticket; });
}

WriteTurns::Turn::~Turn() {
  {
    std::lock_guard lock(turns_.mutex_);
    ++turns_.serving_;
  }
  turns_.changed_.notify_all();
}

}  // namespace tessaly::store
