// tessaly: the desktop host. The application id and the embedded UI come from the build.
#include "app/start.hpp"

int main(int argc, char** argv) {
  return tessaly::host::app::run_host(argc, argv, {.app_id = TESSALY_APP_ID}, tessaly::host::assets::embedded_assets());
}
