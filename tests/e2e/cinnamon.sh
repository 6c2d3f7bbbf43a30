# The tray on Cinnamon 5.6 (X11, on Xvfb, in Cinnamon's software-rendering mode): cinnamon with its
# xapp status applet, and xapp-sn-watcher, which turns StatusNotifierItems into xapp status icons.
# On a left click xapp-sn-watcher calls Activate(x, y) and shows nothing itself: the client reads
# the engine, then opens its own menu there, one window. The flow prints the time from the click
# to that window's MapNotify; 关于 chosen in the menu shows the window; after xapp-sn-watcher
# restarts, the icon is back.
source "$(dirname "$0")/harness.sh"

for tool in cinnamon /usr/libexec/xapps/sn-watcher/xapp-sn-watcher; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/bootstrap installs it)"
done

"$SIM" peers 12 >/dev/null # logged out: the red icon, which the flow finds in the panel
start_daemon
start_display
export XDG_CONFIG_HOME="$HOME/.config" XDG_CURRENT_DESKTOP=X-Cinnamon LIBGL_ALWAYS_SOFTWARE=1
cinnamon --replace >"$OUT/cinnamon.log" 2>&1 &
PIDS+=($!)
applet_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListNames 2>/dev/null | grep -q 'org.x.StatusIconMonitor'
}
wait_for 40 applet_up || fail "Cinnamon's xapp status applet did not come up"
start_watcher() {
    /usr/libexec/xapps/sn-watcher/xapp-sn-watcher >>"$OUT/xapp-sn-watcher.log" 2>&1 &
    PIDS+=($!)
    wait_for 20 sni_host_registered || fail "xapp-sn-watcher did not register as a host"
}
start_watcher
start_client QT_QPA_PLATFORM=xcb QT_LOGGING_RULES=quorix.tray.linux=true

# The red icon in the panel at the bottom of the screen; a real left click on it once the engine runs: one
# menu window of the client's, fresh.
PANEL="1024 48 0 720"
left_click_red_icon 40 "$PANEL" "Cinnamon's panel"

# 关于 from that menu shows the window.
xdotool key --delay 150 $(menu_keys 关于)
wait_for 15 window_shown || fail "关于 showed no window"
screenshot about

# xapp-sn-watcher restarts (Cinnamon may have started its own): the icon comes back, white now
# that the device runs, where it was or pushed left by an applet that appeared to its right in
# the meantime (Cinnamon's count of its own notifications); nothing else there is white.
restart_owner org.kde.StatusNotifierWatcher start_watcher
await_colour 40 after_restart "80 48 $((X - 60)) 720" 255 255 255 "no icon after xapp-sn-watcher restarted"
client_alive || fail "the client ended"
echo "PASS: Cinnamon: a left click opens the client's menu ($MENU_MS ms to MapNotify), fresh; 关于 from it shows the window; the icon back after xapp-sn-watcher restarts"
