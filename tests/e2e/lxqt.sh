# The tray on LXQt 1.2 (X11, on Xvfb): openbox and lxqt-panel, whose statusnotifier plugin is
# both the StatusNotifierWatcher and the host. On a left click lxqt-panel calls Activate(x, y) and
# shows nothing itself: the client reads the engine, then opens its own menu there, one window.
# The flow prints the time from the click to that window's MapNotify, at 12 devices and at 5,000;
# 关于 chosen in the menu shows the window; after the panel restarts, the icon is back.
source "$(dirname "$0")/harness.sh"

for tool in openbox lxqt-panel; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/bootstrap installs it)"
done

"$SIM" login >/dev/null
"$SIM" peers 12 >/dev/null
start_daemon
start_display
export XDG_CONFIG_HOME="$HOME/.config" XDG_CURRENT_DESKTOP=LXQt
# A panel at the bottom with the statusnotifier plugin alone (no XEmbed tray beside it).
mkdir -p "$XDG_CONFIG_HOME/lxqt"
printf 'panels=panel1\n\n[panel1]\nplugins=statusnotifier\nposition=Bottom\ndesktop=0\n\n[statusnotifier]\ntype=statusnotifier\n' \
    >"$XDG_CONFIG_HOME/lxqt/panel.conf"
# The panel is a Qt program too: on this display, not on the tests' offscreen platform.
export QT_QPA_PLATFORM=xcb
openbox >"$OUT/openbox.log" 2>&1 &
PIDS+=($!)
start_panel() {
    lxqt-panel >>"$OUT/panel.log" 2>&1 &
    PANEL_PID=$!
    PIDS+=("$PANEL_PID")
    wait_for 30 sni_host_registered || fail "lxqt-panel's tray did not register as a host"
}
start_panel
start_client QT_LOGGING_RULES=quorix.tray.linux=true

# The (white) icon in the panel at the bottom of the screen.
PANEL="1024 48 0 720"
await_icon_in_panel() { await_colour 30 "$1" "$PANEL" 255 255 255 "no icon in LXQt's panel"; } # name
await_icon_in_panel first_start

# A real left click: one menu window of the client's, mapped within the flow's timing, fresh.
read -r _ X Y <<<"$(screen_colour before_click "$PANEL" 255 255 255)"
before=$(client_windows)
"$SIM" state NeedsLogin >/dev/null # the press must read this
click_opens_fresh_menu "$X" "$Y" '设备离线(需要登录)'
xdotool key Escape
wait_for 10 client_windows_are "$before" ||
    fail "Escape did not close the menu"
"$SIM" state Running >/dev/null

# 关于 from that menu shows the window.
xdotool mousemove "$X" "$Y" click 1
wait_for 10 client_windows_are $((before + 1)) ||
    fail "the second left click opened no menu"
xdotool key --delay 150 $(menu_keys 关于)
wait_for 15 window_shown || fail "关于 showed no window"
screenshot about

# The panel restarts: the icon comes back.
kill "$PANEL_PID"
wait "$PANEL_PID" 2>/dev/null || true
start_panel
await_icon_in_panel after_restart
MENU_MS_12=$MENU_MS

# 5,000 devices: the press reads them all and the menu holds them all.
"$SIM" peers 5000 >/dev/null
read -r _ X Y <<<"$(screen_colour at_5000 "$PANEL" 255 255 255)"
click_opens_fresh_menu "$X" "$Y" '设备在线'
client_alive || fail "the client ended"
echo "PASS: LXQt: a left click opens the client's menu ($MENU_MS_12 ms to MapNotify at 12 devices, $MENU_MS ms at 5,000), fresh; 关于 from it shows the window; the icon back after the panel restarts"
