#pragma once
// The host's own behaviour: the tray set-up, the menu and click handlers, the close handler and the
// second-instance handler. Everything else is configuration read by the platform shell.
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace tessaly::host::app {

inline constexpr std::string_view main_label = "main";

// Shows "main", then focuses it; a missing window or a failed step is ignored.
void show_main(platform::Shell& shell);

void on_menu(platform::Shell& shell, std::string_view id);
void on_tray_click(platform::Shell& shell, const platform::TrayClick& click);
bool on_close_requested(platform::Window& window);
void on_second_instance(platform::Shell& shell);

std::vector<platform::MenuEntry> tray_menu();
Status set_up_tray(platform::Shell& shell);

platform::ShellHooks host_hooks();

}  // namespace tessaly::host::app
