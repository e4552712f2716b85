#!/usr/bin/env bash
# make run: builds, starts tessaly-service on 127.0.0.1:8787 (SQLite under ./data, development e-mail codes,
# the UI from frontend/dist) and, when a display is present, the desktop window in its own local mode.
# Ctrl-C stops both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

address=127.0.0.1:8787
mkdir -p data
static_args=()
[ -d frontend/dist ] && static_args=(--static frontend/dist)

pids=()
stop_all() {
  trap - INT TERM EXIT
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap 'stop_all; exit 0' INT TERM
trap stop_all EXIT

build/bin/tessaly-service --listen "$address" --db sqlite:./data/tessaly.sqlite3 --dev-codes "${static_args[@]}" &
pids+=($!)

for _ in $(seq 1 100); do
  curl -fsS "http://$address/api/health" >/dev/null 2>&1 && break
  kill -0 "${pids[0]}" 2>/dev/null || { echo "run: tessaly-service did not start" >&2; exit 1; }
  sleep 0.1
done
echo "run: the meeting service and the web app are at http://$address (Ctrl-C stops)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/bin/tessaly ]; then
  echo "run: starting the desktop window"
  build/bin/tessaly &
  pids+=($!)
fi

# Ends when either program ends, or on Ctrl-C.
wait -n "${pids[@]}" || true
