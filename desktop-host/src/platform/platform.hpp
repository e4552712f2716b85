#pragma once
// What the host needs from the desktop platform: a window found by label, a tray icon with a menu, the
// single-instance hand-over and an event loop. The GTK + WebKitGTK layer lives in platform/gtk/.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/api_backend.hpp"
#include "assets/asset_table.hpp"
#include "common/result.hpp"
#include "config/identity.hpp"
#include "config/window_settings.hpp"

namespace tessaly::host::platform {

class Window {
 public:
  virtual ~Window() = default;
  virtual bool show() = 0;
  virtual bool hide() = 0;
  virtual bool focus() = 0;
};

enum class MouseButton { left, middle, right, other };
enum class ButtonState { pressed, released };

struct TrayClick {
  MouseButton button;
  ButtonState state;
};

struct MenuEntry {
  std::string id;
  std::string text;
};

struct TraySpec {
  std::vector<MenuEntry> menu;
  bool with_icon = true;  // the default window icon, when there is one
  std::function<void(std::string_view id)> on_menu;
  std::function<void(const TrayClick&)> on_click;
};

// The operations handlers may use; all on the event loop's thread.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual Window* find_window(std::string_view label) = 0;
  virtual bool has_window_icon() const = 0;
  virtual Status create_tray(TraySpec spec) = 0;
  virtual void exit(int code) = 0;
};

struct ShellHooks {
  std::function<Status(Shell&)> setup;                   // after the main window exists; failure stops
  std::function<bool(Shell&, Window&)> close_requested;  // true keeps the window open
  std::function<void(Shell&, std::vector<std::string> args, std::string cwd)> second_instance;
  std::function<void(Shell&, std::string_view title)> page_title;  // optional observer (tests)
};

struct ShellConfig {
  config::Identity identity;
  config::WindowSettings window;
  std::string start_path = "/index.html";  // on the app origin; may carry a query
  std::string dev_url;                     // when set, the window loads this instead of the app origin
  assets::AssetTable assets;
  assets::AssetTable icons;
  std::string content_policy;
  std::string marker_script;
  api::ApiBackend* api = nullptr;
  std::string data_dir;               // this application's per-user data folder
  bool mock_capture_devices = false;  // tests: the engine's own fake microphone and camera
};

// The per-user data folder of an application (created when missing), e.g. ~/.local/share/<app id>.
std::string user_data_dir(std::string_view app_id);

// Runs the single-instance check, builds the window and the tray and runs the event loop. Returns the
// process exit code (0 for a second start that handed over).
int run(const ShellConfig& config, const ShellHooks& hooks, int argc, char** argv);

}  // namespace tessaly::host::platform
