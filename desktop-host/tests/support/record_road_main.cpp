// tessaly-host-record-test: the real host with the real UI, the engine's mock microphone and a script that
// walks the record road (sign up, record, transcribe, create, open the meeting) and reports through the title.
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/start.hpp"

namespace {

constexpr guint run_limit_seconds = 150;

gboolean on_run_limit(gpointer) {
  std::printf("title: result:fail no result within %u s\n", run_limit_seconds);
  std::fflush(stdout);
  std::_Exit(3);
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  std::ifstream script_file(TESSALY_RECORD_ROAD_SCRIPT);
  std::stringstream script;
  script << script_file.rdbuf();
  const char* asr = std::getenv("TESSALY_TEST_ASR_URL");
  tessaly::host::app::StartOverrides overrides;
  overrides.mock_capture_devices = true;
  overrides.extra_script =
      "\nwindow.__recordRoadAsr = '" + std::string(asr != nullptr ? asr : "") + "';\n" + script.str();
  overrides.page_title = [](tessaly::host::platform::Shell& shell, std::string_view title) {
    if (!title.starts_with("result:") && !title.starts_with("road:")) return;
    std::printf("title: %.*s\n", static_cast<int>(title.size()), title.data());
    std::fflush(stdout);
    if (title.starts_with("result:")) shell.exit(title.starts_with("result:pass") ? 0 : 1);
  };
  g_timeout_add_seconds(run_limit_seconds, on_run_limit, nullptr);
  return tessaly::host::app::run_host(argc, argv, {.app_id = TESSALY_APP_ID}, tessaly::host::assets::embedded_assets(),
                                      overrides);
}
