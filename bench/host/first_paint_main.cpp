// The real host (local mode, embedded UI) that prints "painted" once the UI's first frame is up. The page
// tells it through its title, which the UI's own title changes cannot take the form of.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/start.hpp"

int main(int argc, char** argv) {
  std::ifstream script_file(TESSALY_BENCH_SCRIPT);
  std::stringstream script;
  script << script_file.rdbuf();
  tessaly::host::app::StartOverrides overrides;
  overrides.extra_script =
      script.str() +
      "\nwindow.__benchFirstPaint.then((ms) => { document.title = 'bench-painted ' + Math.round(ms); });\n";
  overrides.page_title = [](tessaly::host::platform::Shell&, std::string_view title) {
    if (title.starts_with("bench-painted ")) {
      std::printf("painted %.*s\n", static_cast<int>(title.size() - 14), title.data() + 14);
      std::fflush(stdout);
    }
  };
  return tessaly::host::app::run_host(argc, argv, {.app_id = TESSALY_APP_ID}, tessaly::host::assets::embedded_assets(),
                                      overrides);
}
