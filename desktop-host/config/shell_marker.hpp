#pragma once
// The two properties by which the UI knows it runs in the desktop shell. They are put on the page's
// global object before any of its own scripts runs.
#include <string>
#include <string_view>

namespace tessaly::host::config {

inline constexpr std::string_view shell_marker_names[] = {"__TESSALY__", "__TESSALY_HOST__"};

inline std::string shell_marker_script(std::string_view version) {
  std::string info = "Object.freeze({shell: 'desktop', platform: 'linux', version: '" + std::string(version) + "'})";
  std::string script = "(function () { var info = " + info + ";\n";
  for (auto name : shell_marker_names) {
    script += "  Object.defineProperty(window, '" + std::string(name) +
              "', {value: info, enumerable: false, configurable: false, writable: false});\n";
  }
  return script + "})();\n";
}

}  // namespace tessaly::host::config
