#pragma once
// Single instance without a session bus: an flock'ed file in the user's runtime folder marks the running
// copy, and a local socket beside it carries a second start's request to show the window.
#include <gio/gio.h>

#include <functional>
#include <string>

#include "platform/gtk/owned.hpp"

namespace tessaly::host::platform::gtk {

class InstanceLock {
 public:
  explicit InstanceLock(const std::string& app_id);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process holds the lock (it is the first copy).
  bool acquired() const { return fd_ >= 0; }

  // First copy: calls on_request on the main loop for every later start. False when the socket fails.
  bool listen(std::function<void()> on_request);

  // Later copy: asks the first to show itself. False when it does not answer.
  bool notify_first() const;

 private:
  static gboolean on_incoming(GSocketService*, GSocketConnection*, GObject*, gpointer self);

  std::string lock_path_;
  std::string socket_path_;
  int fd_ = -1;
  GObjectRef<GSocketService> service_;
  std::function<void()> on_request_;
};

}  // namespace tessaly::host::platform::gtk
