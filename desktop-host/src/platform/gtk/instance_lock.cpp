/*
 * Uses a file lock to decide which process is the first copy, and a Unix socket to let later
 * copies reach it. After construction the caller checks acquired(): the holder goes on to
 * listen(), another copy to notify_first(). The descriptor stays open for the object's lifetime,
 * since closing it gives up the lock.
 */
#include "platform/gtk/instance_lock.hpp"

#include <fcntl.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <unistd.h>

namespace tessaly::host::platform::gtk {

namespace {

std::string runtime_folder() {
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0' && g_file_test(runtime, G_FILE_TEST_IS_DIR)) return runtime;
  std::string cache = g_get_user_cache_dir();
  g_mkdir_with_parents(cache.c_str(), 0700);
  return cache;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& app_id) {
  const std::string folder = runtime_folder();
  lock_path_ = folder + "/" + app_id + ".lock";
  socket_path_ = folder + "/" + app_id + ".sock";
  const int fd = ::open(lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // LOCK_NB makes a later copy fail at once instead of waiting for the first to exit.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

InstanceLock::~InstanceLock() {
  // Only listen() sets service_, so a later copy never removes the first one's socket. The unlink
  // comes before the lock is released; otherwise a new first copy could bind its socket and have
  // it deleted here.
  if (service_) {
    g_socket_service_stop(service_.get());
    service_.reset();
    g_unlink(socket_path_.c_str());
  }
  if (fd_ >= 0) ::close(fd_);  // releases the lock
}

bool InstanceLock::listen(std::function<void()> on_request) {
  on_request_ = std::move(on_request);
  g_unlink(socket_path_.c_str());  // left by a copy that died; we hold the lock, so it is not in use
  const auto address = adopt(g_unix_socket_address_new(socket_path_.c_str()));
  service_ = adopt(g_socket_service_new());
  const bool bound =
      g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(), G_SOCKET_TYPE_STREAM,
                                    G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, nullptr);
  if (!bound) return false;
  g_signal_connect(service_.get(), "incoming", G_CALLBACK(on_incoming), this);
  g_socket_service_start(service_.get());
  return true;
}

gboolean InstanceLock::on_incoming(GSocketService*, GSocketConnection*, GObject*, gpointer self) {
  auto* lock = static_cast<InstanceLock*>(self);
  // The connection itself is the request: the bytes sent by notify_first() are not read.
  if (lock->on_request_) lock->on_request_();
  return FALSE;  // the connection closes; the later copy only waits for that
}

bool InstanceLock::notify_first() const {
  const auto client = adopt(g_socket_client_new());
  // Limits the wait, in seconds, when the first copy hangs.
  g_socket_client_set_timeout(client.get(), 5);
  const auto address = adopt(g_unix_socket_address_new(socket_path_.c_str()));
  const auto connection =
      adopt(g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(address.get()), nullptr, nullptr));
  if (!connection) return false;
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection.get()));
  // Success means the 5 bytes of "show\n" were written, not that the window has been shown.
  const bool delivered = g_output_stream_write_all(out, "show\n", 5, nullptr, nullptr, nullptr);
  g_io_stream_close(G_IO_STREAM(connection.get()), nullptr, nullptr);
  return delivered;
}

}  // namespace tessaly::host::platform::gtk
