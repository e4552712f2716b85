#!/usr/bin/env bash
# The desktop host's tests: unit tests without a display, then the real window, tray and web view under
# Xvfb with openbox and a private session bus. Uses the release build that scripts/build.sh makes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TESSALY_HOST_BUILD_DIR:-build/release}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$PWD/build/bin" >/dev/null
fi
cmake --build "$build" -j 4 --target tessaly host_unit_tests host_local_tests tessaly-host-test tessaly-host-record-test tessaly-host-fake-service

echo "test-host: unit"
(cd "$build" && ctest -L host-unit --output-on-failure)

echo "test-host: window, tray and web view (Xvfb)"
command -v trayer >/dev/null || echo "test-host: trayer is not installed; the X11 tray test will be skipped"
xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bash desktop-host/tests/display_session.sh "$build"
