# Helpers for the display tests: a started host, its window, bounded waits. Sourced, not run.
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
work=$(mktemp -d)
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
started_pids=()
cleanup() {
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0 passes=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }
expect() {  # expect NAME COMMAND...: the command must succeed
  local name=$1; shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
finish() {
  echo "host display: $passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}

# wait_for SECONDS COMMAND...: polls every 0.2 s until the command succeeds.
within() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }
at_least() { [ "$1" -ge "$3" ] && [ "$2" -ge "$4" ]; }

wait_for() {
  local limit=$(( $1 * 5 )); shift
  for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.2; done
  return 1
}

# start_host LOG ARGS...: starts the test host in the background; sets host_pid.
start_host() {
  local log=$1; shift
  "$host" "$@" >"$log" 2>"$log.err" &
  host_pid=$!
  started_pids+=("$host_pid")
}

# The host's visible windows named Tessaly of one kind: "large" (the main window), "icon" (a tray icon,
# embedded, at most 64 px) or "popup" (override-redirect, such as the tray menu).
windows_by_width() {
  local id info width height popup
  for id in $(xdotool search --all --onlyvisible --pid "$host_pid" --name '^Tessaly$' 2>/dev/null); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    width=$(awk '/Width:/{print $2}' <<<"$info"); height=$(awk '/Height:/{print $2}' <<<"$info")
    popup=$(awk '/Override Redirect State:/{print $4}' <<<"$info")
    if [ "$popup" = yes ]; then
      [ "$1" = popup ] && echo "$id"
    elif [ "$width" -ge 200 ]; then
      [ "$1" = large ] && echo "$id"
    elif [ "$width" -le 64 ] && [ "$height" -le 64 ]; then
      [ "$1" = icon ] && echo "$id"
    fi
  done
}
visible_window_id() { windows_by_width large | head -1; }
is_visible() { [ -n "$(visible_window_id)" ]; }
is_hidden() { [ -z "$(visible_window_id)" ]; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
alive() { kill -0 "$host_pid" 2>/dev/null; }
gone() { ! alive; }
inner_size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
inner_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print x, y}'; }
last_tick() { grep -o '^title: tick [0-9]*' "$1" | tail -1 | awk '{print $3}'; }
ticking_past() { local now; now=$(last_tick "$1"); [ -n "$now" ] && [ "$now" -gt "$2" ]; }

# close_window WID: the window manager's close (Alt+F4), as the title bar's button does.
close_window() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; xdotool key alt+F4; }

# exit_code PID SECONDS: waits for the started host to end; sets code (124 when it does not end in time).
exit_code() {
  local limit=$(( $2 * 5 ))
  code=124
  for ((i = 0; i < limit; i++)); do
    if ! kill -0 "$1" 2>/dev/null; then wait "$1"; code=$?; return; fi
    sleep 0.2
  done
}
