#!/usr/bin/env bash
# Start to first paint and memory (PSS of the whole process tree) of the desktop host in local mode,
# beside Debian's Chromium opening the same UI from tessaly-service. Prints medians of $RUNS runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${RUNS:-5}
build=${TESSALY_HOST_BUILD_DIR:-build/release}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$PWD/build/bin" >/dev/null
cmake --build "$build" -j 4 --target tessaly-host-bench tessaly-service >/dev/null
bin=$(sed -n 's/^CMAKE_RUNTIME_OUTPUT_DIRECTORY:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$bin" ] && [ -d "$bin" ] || bin=$build/bin
exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bash bench/host/measure.sh "$bin" "$runs"
