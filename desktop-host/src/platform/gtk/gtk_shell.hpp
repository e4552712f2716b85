#pragma once
#include <gtk/gtk.h>

#include <memory>

#include "platform/gtk/icons.hpp"
#include "platform/gtk/main_window.hpp"
#include "platform/gtk/scheme_handler.hpp"
#include "platform/gtk/tray.hpp"
#include "platform/platform.hpp"

namespace tessaly::host::platform::gtk {

// The running copy: its one window, its tray and the hooks that the host's handlers gave it.
class GtkShell final : public Shell {
 public:
  GtkShell(const ShellConfig& config, const ShellHooks& hooks, GtkApplication* app);
  ~GtkShell() override;

  Window* find_window(std::string_view label) override;
  bool has_window_icon() const override;
  Status create_tray(TraySpec spec) override;
  void exit(int code) override;

  // Builds the main window, starts loading the UI and runs the set-up hook; false ends the start-up.
  bool start();
  void hand_over(std::vector<std::string> args, std::string cwd);
  int exit_code() const { return exit_code_; }

 private:
  const ShellConfig& config_;
  const ShellHooks& hooks_;
  GtkApplication* app_;
  SchemeState scheme_;
  PixbufList icons_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Tray> tray_;
  int exit_code_ = 0;
};

}  // namespace tessaly::host::platform::gtk
