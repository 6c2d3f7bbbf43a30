# The tray on MATE (X11, on Xvfb): mate-panel with its notification area, whose applet is both
# the StatusNotifierWatcher and the host. On a left click the applet calls Activate(x, y) and
# shows nothing itself: the client reads the engine, then opens its own menu at the click (the
# applet's x is the panel's left end), one window.
# The flow prints the time from the click to that window's MapNotify; 关于 chosen in the menu
# shows the window; after the panel and its applet restart, the icon is back.
source "$(dirname "$0")/harness.sh"

APPLET=/usr/lib/mate-panel/notification-area-applet
for tool in mate-panel "$APPLET"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/bootstrap --tests installs it)"
done

"$SIM" peers 12 >/dev/null # logged out: the red icon, which the flow finds in the panel
start_daemon
start_display
# The panel's default layout (a top panel with the notification area at its end), its settings in
# memory. The tests' bus starts no service: the notification area's applet factory, which the
# panel would have the bus start, is started here.
export XDG_CONFIG_HOME="$HOME/.config" XDG_CURRENT_DESKTOP=MATE GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
start_panel() {
    "$APPLET" >>"$OUT/applet.log" 2>&1 &
    PIDS+=($!)
    APPLET_PID=$!
    wait_for 10 sh -c 'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListNames | grep -q org.mate.panel.applet.NotificationAreaAppletFactory' ||
        fail "the notification area's applet factory did not start"
    mate-panel >>"$OUT/panel.log" 2>&1 &
    PIDS+=($!)
    PANEL_PID=$!
    wait_for 30 sni_host_registered || fail "MATE's notification area did not register as a host"
}
start_panel
start_client QT_QPA_PLATFORM=xcb QT_LOGGING_RULES=quorix.tray.linux=true

# The red icon in the panel across the top of the screen; a real left click on it once the
# engine runs: one menu window of the client's, fresh.
PANEL="1024 26 0 0"
left_click_red_icon 30 "$PANEL" "MATE's panel"
# Where the click was (the applet names the panel's left end), not across the screen from it.
menu_x=$(for w in $(xdotool search --onlyvisible --classname quorix); do
    xdotool getwindowgeometry --shell "$w" | sed -n 's/^X=//p'
done | sort -n | tail -n1)
[ "$((X - menu_x))" -lt 300 ] || fail "the menu opened at x $menu_x, away from the icon at x $X"

# 关于 from that menu shows the window.
xdotool key --delay 150 $(menu_keys 关于)
wait_for 15 window_shown || fail "关于 showed no window"
screenshot about

# The panel and its applet restart: the icon comes back, white now that the device runs.
kill "$PANEL_PID" "$APPLET_PID"
wait "$PANEL_PID" "$APPLET_PID" 2>/dev/null || true
start_panel
await_colour 30 after_restart "$PANEL" 255 255 255 "no icon after the panel restarted"
client_alive || fail "the client ended"
echo "PASS: MATE: a left click opens the client's menu ($MENU_MS ms to MapNotify), fresh; 关于 from it shows the window; the icon back after the panel restarts"
