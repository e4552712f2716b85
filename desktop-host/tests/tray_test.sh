#!/usr/bin/env bash
# The tray: the status icon in an X11 tray (left release shows, a press or the right button does not, its
# menu quits) and the same menu through its D-Bus interface. tray_test.sh HOST FAKE_SERVICE APP_ID
set -uo pipefail
host=$1 app_id=$3
source "$(dirname "$0")/display_lib.sh"
command -v trayer >/dev/null || { echo "trayer (an X11 tray) is missing: skipped"; exit 77; }
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "no session bus: skipped"; exit 77; }

trayer --edge top --align left --widthtype pixel --width 64 --heighttype pixel --height 32 \
  --SetDockType true --transparent false >"$work/trayer.log" 2>&1 &
started_pids+=("$!")

tray_icon() { windows_by_width icon | head -1; }
has_tray_icon() { [ -n "$(tray_icon)" ]; }
icon_centre() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print int(x + w / 2), int(y + h / 2)}'
}
popup_open() { [ -n "$(windows_by_width popup)" ]; }

bus() { gdbus call --session --timeout 5 "$@"; }
menu_object() {
  local owner item
  owner=$(bus --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetNameOwner "$app_id" | sed "s/^('\(.*\)',)$/\1/")
  item=/org/ayatana/NotificationItem/${app_id//./_}
  menu_path=$(bus --dest "$owner" --object-path "$item" --method org.freedesktop.DBus.Properties.Get \
    org.kde.StatusNotifierItem Menu | sed "s/.*objectpath '\([^']*\)'.*/\1/")
  menu_owner=$owner
  [ -n "$menu_path" ]
}
# menu_item_id LABEL: the dbusmenu id of the item with that label.
menu_item_id() {
  bus --dest "$menu_owner" --object-path "$menu_path" --method com.canonical.dbusmenu.GetLayout 0 'int32 -1' '[]' |
    grep -o "([0-9]*, {[^}]*'label': <'$1'>" | sed 's/^(\([0-9]*\),.*/\1/'
}
menu_click() {
  bus --dest "$menu_owner" --object-path "$menu_path" --method com.canonical.dbusmenu.Event \
    "$1" clicked '<int32 0>' 0 >/dev/null
}

start_host "$work/host.log"
wait_for 30 is_visible || { fail "the window appears"; finish; exit 1; }
wid=$(visible_window_id)
expect "the status icon sits in the X11 tray" wait_for 10 has_tray_icon
icon=$(tray_icon)
read -r ix iy < <(icon_centre "$icon")

close_window "$wid"
expect "close hides the window" wait_for 10 is_hidden
expect "the tray icon stays after close" has_tray_icon

xdotool mousemove "$ix" "$iy" click 3
expect "the right button opens the menu" wait_for 5 popup_open
sleep 0.5
expect "the right button does not show the window" is_hidden
xdotool key Escape; sleep 0.3

xdotool mousemove "$ix" "$iy" mousedown 1; sleep 1
expect "pressing the left button does not show the window" is_hidden
xdotool mouseup 1
expect "releasing the left button shows the window" wait_for 10 is_visible
expect "and focuses it" wait_for 10 is_active "$wid"

expect "the D-Bus menu is exported" menu_object
show_id=$(menu_item_id 显示主窗口)
quit_id=$(menu_item_id 退出)
expect "the D-Bus menu has 显示主窗口 and 退出 (ids $show_id, $quit_id)" test -n "$show_id" -a -n "$quit_id"
close_window "$wid"
wait_for 10 is_hidden || fail "hidden again"
menu_click "$show_id"
expect "D-Bus 显示主窗口 shows the window" wait_for 10 is_visible
expect "D-Bus 显示主窗口 focuses it" wait_for 10 is_active "$wid"
menu_click "$quit_id"
exit_code "$host_pid" 20
expect "D-Bus 退出 while shown exits 0 (got $code)" [ "$code" = 0 ]

start_host "$work/host2.log"
wait_for 30 is_visible || { fail "the window appears again"; finish; exit 1; }
close_window "$(visible_window_id)"
wait_for 10 is_hidden || fail "hidden before quitting"
wait_for 10 has_tray_icon || fail "the new tray icon"
read -r ix iy < <(icon_centre "$(tray_icon)")
xdotool mousemove "$ix" "$iy" click 3
wait_for 5 popup_open || fail "the menu opens"
xdotool key Down Down Return
exit_code "$host_pid" 20
expect "退出 from the status icon's menu while hidden exits 0 (got $code)" [ "$code" = 0 ]

finish
