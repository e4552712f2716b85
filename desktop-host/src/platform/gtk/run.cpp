// Start-up on GTK: one copy per user through GtkApplication on the session bus, or through a lock file
// when there is no bus; then the window, the tray and the event loop.
#include <memory>
#include <string>

#include "platform/gtk/gtk_shell.hpp"
#include "platform/gtk/instance_lock.hpp"
#include "platform/gtk/owned.hpp"

namespace tessaly::host::platform {

namespace {

struct Running {
  const ShellConfig* config;
  const ShellHooks* hooks;
  std::unique_ptr<gtk::GtkShell> shell;
  bool started = false;
  bool failed = false;
};

void on_startup(GApplication* app, gpointer data) {
  auto* running = static_cast<Running*>(data);
  running->shell = std::make_unique<gtk::GtkShell>(*running->config, *running->hooks, GTK_APPLICATION(app));
  g_application_hold(app);  // a hidden window must not end the program
}

int on_command_line(GApplication* app, GApplicationCommandLine* line, gpointer data) {
  auto* running = static_cast<Running*>(data);
  if (!running->started) {
    running->started = true;
    if (!running->shell->start()) {
      running->failed = true;
      g_application_quit(app);
      return 1;
    }
    return 0;
  }
  int argc = 0;
  gchar** argv = g_application_command_line_get_arguments(line, &argc);
  std::vector<std::string> args(argv, argv + argc);
  g_strfreev(argv);
  const gchar* cwd = g_application_command_line_get_cwd(line);
  running->shell->hand_over(std::move(args), cwd != nullptr ? cwd : "");
  return 0;
}

bool session_bus_reachable() { return gtk::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) != nullptr; }

}  // namespace

std::string user_data_dir(std::string_view app_id) {
  const std::string folder = std::string(g_get_user_data_dir()) + "/" + std::string(app_id);
  g_mkdir_with_parents(folder.c_str(), 0700);
  return folder;
}

int run(const ShellConfig& config, const ShellHooks& hooks, int argc, char** argv) {
  const std::string app_id(config.identity.app_id);
  g_set_prgname(app_id.c_str());
  g_set_application_name(std::string(config.identity.product_name).c_str());

  // GApplication quietly runs as a second primary when the bus is missing; the lock file stands in.
  std::unique_ptr<gtk::InstanceLock> lock;
  auto flags = G_APPLICATION_HANDLES_COMMAND_LINE;
  if (!session_bus_reachable()) {
    lock = std::make_unique<gtk::InstanceLock>(app_id);
    if (!lock->acquired()) {
      (void)lock->notify_first();
      return 0;  // even when the first copy does not answer
    }
    flags = static_cast<GApplicationFlags>(flags | G_APPLICATION_NON_UNIQUE);
  }

  Running running{&config, &hooks, nullptr};
  auto owned_app = gtk::adopt(gtk_application_new(app_id.c_str(), flags));
  GtkApplication* app = owned_app.get();
  g_signal_connect(app, "startup", G_CALLBACK(on_startup), &running);
  g_signal_connect(app, "command-line", G_CALLBACK(on_command_line), &running);

  if (!g_application_register(G_APPLICATION(app), nullptr, nullptr)) {
    g_printerr("tessaly: running the application failed: cannot register with the session bus\n");
    return 1;
  }
  if (g_application_get_is_remote(G_APPLICATION(app))) {
    (void)g_application_run(G_APPLICATION(app), argc, argv);  // hands the command line over
    return 0;
  }
  if (lock) {
    lock->listen([&running] {
      if (running.shell) running.shell->hand_over({}, {});
    });
  }
  const int status = g_application_run(G_APPLICATION(app), argc, argv);
  const int code = running.failed ? 1 : (status != 0 ? status : (running.shell ? running.shell->exit_code() : 0));
  running.shell.reset();  // before the application it belongs to
  return code;
}

}  // namespace tessaly::host::platform
