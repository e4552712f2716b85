/*
 * Ties the shell's events to the main window: the tray, its menu and a second start all lead to
 * show_main, while closing only hides the window. host_hooks hands these handlers to the shell,
 * whose setup hook builds the tray.
 */
#include "app/handlers.hpp"

namespace tessaly::host::app {

void show_main(platform::Shell& shell) {
  platform::Window* window = shell.find_window(main_label);
  if (window == nullptr) return;
  // Show first, so that a hidden window is visible before it is brought to the front.
  (void)window->show();
  (void)window->focus();
}

void on_menu(platform::Shell& shell, std::string_view id) {
  // These ids must match the ones in tray_menu; an unknown id does nothing.
  if (id == "show") {
    show_main(shell);
  } else if (id == "quit") {
    shell.exit(0);
  }
}

void on_tray_click(platform::Shell& shell, const platform::TrayClick& click) {
  // Acting on the release alone means a press and release pair shows the window once.
  if (click.button == platform::MouseButton::left && click.state == platform::ButtonState::released) {
    show_main(shell);
  }
}

bool on_close_requested(platform::Window& window) {
  (void)window.hide();
  return true;
}

void on_second_instance(platform::Shell& shell) { show_main(shell); }

std::vector<platform::MenuEntry> tray_menu() { return {{"show", "显示主窗口"}, {"quit", "退出"}}; }

Status set_up_tray(platform::Shell& shell) {
  platform::TraySpec spec;
  spec.menu = tray_menu();
  spec.with_icon = shell.has_window_icon();
  // Both callbacks keep a reference to the shell, so it must outlive the tray.
  spec.on_menu = [&shell](std::string_view id) { on_menu(shell, id); };
  spec.on_click = [&shell](const platform::TrayClick& click) { on_tray_click(shell, click); };
  return shell.create_tray(std::move(spec));
}

platform::ShellHooks host_hooks() {
  platform::ShellHooks hooks;
  hooks.setup = set_up_tray;
  hooks.close_requested = [](platform::Shell&, platform::Window& window) { return on_close_requested(window); };
  hooks.second_instance = [](platform::Shell& shell, std::vector<std::string>, std::string) {
    on_second_instance(shell);
  };
  return hooks;
}

}  // namespace tessaly::host::app
