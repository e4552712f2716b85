#include <boost/asio/post.hpp>
#include <vector>

#include "session.hpp"

namespace tessaly::server {

void SessionRegistry::add(Session* session) {
  std::lock_guard lock(mutex_);
  sessions_.insert(session);
}

void SessionRegistry::remove(Session* session) {
  std::lock_guard lock(mutex_);
  sessions_.erase(session);
  if (sessions_.empty()) empty_.notify_all();
}

void SessionRegistry::close_idle() {
  std::vector<std::shared_ptr<Session>> alive;
  {
    std::lock_guard lock(mutex_);
    // A session being destroyed waits on the mutex in remove(); its weak pointer is already expired.
    for (Session* s : sessions_) {
      if (auto p = s->weak_from_this().lock()) alive.push_back(std::move(p));
    }
  }
  // Outside the lock: dropping the last reference runs ~Session, which takes the lock.
  for (auto& s : alive) s->shutdown();
}

bool SessionRegistry::wait_empty_until(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return empty_.wait_until(lock, deadline, [&] { return sessions_.empty(); });
}

std::size_t SessionRegistry::size() {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

}  // namespace tessaly::server
