#!/usr/bin/env bash
# Without a session bus a lock file in the runtime folder keeps one copy: a second start asks the first to
# show its window and exits 0, and a stale socket left by a killed copy does not stop the next one.
set -uo pipefail
host=$1
source "$(dirname "$0")/display_lib.sh"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
export NO_AT_BRIDGE=1

start_host "$work/host.log"
wait_for 30 is_visible || { fail "the window appears without a bus"; finish; exit 1; }
wid=$(visible_window_id)
expect "the lock and socket sit in the runtime folder" test -S "$XDG_RUNTIME_DIR/$3.sock" -a -f "$XDG_RUNTIME_DIR/$3.lock"
close_window "$wid"
expect "close hides the window" wait_for 10 is_hidden

timeout 30 "$host" --second >"$work/second.log" 2>&1
code=$?
expect "a second start exits 0 (got $code)" [ "$code" = 0 ]
expect "and shows the first copy's window" wait_for 10 is_visible
expect "the same window" [ "$(visible_window_id)" = "$wid" ]
expect "focused" wait_for 10 is_active "$wid"
expect "only one window" [ "$(windows_by_width large | wc -l)" = 1 ]

kill -9 "$host_pid"; wait "$host_pid" 2>/dev/null
start_host "$work/host2.log"
expect "a new copy starts after the first was killed" wait_for 30 is_visible

finish
