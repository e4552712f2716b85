#pragma once
// First come, first served for writers of one process. SQLite has one writer at a time and its busy handler
// polls, so a writer that commits and begins again at once would keep the lock from one that waits; with
// turns, a long job written in steps lets every waiting writer in between two steps.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tessaly::store {

class WriteTurns {
 public:
  class Turn {
   public:
    explicit Turn(WriteTurns& turns);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    WriteTurns& turns_;
    bool nested_;  // the thread already holds a turn (a transaction inside another): it keeps that one
  };

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t next_ = 0;     // the ticket the next writer draws
  std::uint64_t serving_ = 0;  // the ticket whose writer may write
};

}  // namespace tessaly::store
