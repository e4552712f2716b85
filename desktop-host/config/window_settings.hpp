#pragma once
// The one main window. Sizes are logical pixels of the inner (content) area.
#include <string_view>

namespace tessaly::host::config {

struct WindowSettings {
  std::string_view label = "main";
  std::string_view title = "Tessaly";
  std::string_view content = "index.html";
  int width = 1280;
  int height = 820;
  int min_width = 1024;
  int min_height = 700;
  bool centred = true;
  bool resizable = true;
  bool decorations = true;
  bool visible = true;
  bool focused = true;
  bool page_zoom_keys = false;
};

inline constexpr WindowSettings main_window{};

}  // namespace tessaly::host::config
