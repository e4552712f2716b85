#!/usr/bin/env bash
# The main window: size, position, minimum size, close-to-hide with the page going on, and a second start
# that shows and focuses the same window. window_test.sh HOST FAKE_SERVICE
set -uo pipefail
host=$1
source "$(dirname "$0")/display_lib.sh"

log=$work/host.log
start_host "$log"
wait_for 30 is_visible || { fail "the window appears"; finish; exit 1; }
wid=$(visible_window_id)
expect "title Tessaly" [ "$(xdotool getwindowname "$wid")" = "Tessaly" ]
expect "initial inner size 1280x820" [ "$(inner_size "$wid")" = "1280x820" ]
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
read -r x y < <(inner_origin "$wid")
# Centred: the inner area sits in the middle, give or take the window manager's frame.
expect "centred horizontally (x=$x)" within $(( x - (screen_w - 1280) / 2 )) -16 16
expect "centred vertically (y=$y)" within $(( y - (screen_h - 820) / 2 )) -40 40
expect "focused at start" wait_for 10 is_active "$wid"
icons=$(xprop -len 2000000 -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
expect "the window carries the icon set ($icons)" test "$icons" = \
  "Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (256 x 256) "

xdotool windowsize --sync "$wid" 600 400 2>/dev/null || xdotool windowsize "$wid" 600 400
sleep 0.5
read -r w h < <(inner_size "$wid" | tr x ' ')
expect "minimum size held when asked for 600x400 (got ${w}x${h})" at_least "$w" "$h" 1024 700
xdotool windowsize "$wid" 1100 760; sleep 0.5
expect "resizable above the minimum" [ "$(inner_size "$wid")" = "1100x760" ]

wait_for 20 ticking_past "$log" 2 || fail "the page's timer runs"
close_window "$wid"
expect "close hides the window" wait_for 10 is_hidden
expect "the process goes on after close" alive
hidden_tick=$(last_tick "$log")
expect "the page's timers go on while hidden" wait_for 10 ticking_past "$log" "$((hidden_tick + 4))"

timeout 30 "$host" --anything "with arguments" >"$work/second.log" 2>&1
code=$?
expect "a second start exits 0 (got $code)" [ "$code" = 0 ]
expect "the second start shows the window" wait_for 10 is_visible
expect "the same window, not a new one" [ "$(visible_window_id)" = "$wid" ]
expect "only one window" [ "$(windows_by_width large | wc -l)" = 1 ]
expect "the second start focuses it" wait_for 10 is_active "$wid"
shown_tick=$(last_tick "$log")
expect "the same page, its state kept (tick $shown_tick > $hidden_tick)" [ "$shown_tick" -gt "$hidden_tick" ]
expect "the first copy still runs" alive

finish
