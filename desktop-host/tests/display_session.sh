#!/usr/bin/env bash
# Inside Xvfb and a private session bus: a window manager, then the host's display tests from BUILD_DIR.
set -uo pipefail
build=$1
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
(cd "$build" && ctest -L host-display --output-on-failure)
code=$?
kill "$wm" 2>/dev/null
exit $code
