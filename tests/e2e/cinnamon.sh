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
    WATCHER_PID=$!
    PIDS+=("$WATCHER_PID")
    wait_for 20 sni_host_registered || fail "xapp-sn-watcher did not register as a host"
}
start_watcher
start_client QT_QPA_PLATFORM=xcb QT_LOGGING_RULES=quorix.tray.linux=true

# The red icon in the panel at the bottom of the screen: "<count> <x> <y>" of its pixels.
PANEL="1024 48 0 720"
icon_in_panel() { # screenshot name
    import -display "$DISPLAY" -window root "PNG32:$OUT/$1.png"
    colour_pixels "$OUT/$1.png" $PANEL 217 48 37
}
await_icon_in_panel() { # name
    local deadline=$((SECONDS + 40))
    until [ "$(icon_in_panel "$1" | cut -d' ' -f1)" -ge 20 ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "no icon in Cinnamon's panel ($1)"
        sleep 0.5
    done
}
await_icon_in_panel first_start

# A real left click: one menu window of the client's, fresh (the engine runs by now).
read -r _ X Y <<<"$(icon_in_panel before_click)"
"$SIM" login >/dev/null # the press must read this
click_opens_fresh_menu "$X" "$Y" 设备在线

# 关于 from that menu shows the window.
xdotool key --delay 150 $(menu_keys 关于)
wait_for 15 sh -c 'xdotool search --onlyvisible --name "^Quorix$" | grep -q .' || fail "关于 showed no window"
screenshot about

# xapp-sn-watcher restarts: the icon comes back where it was (white now: the device runs). The
# one to restart owns the watcher's name (Cinnamon may have started one itself, and then the one
# started here ended at once).
owner=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.kde.StatusNotifierWatcher | awk '/uint32/ {print $2}')
[ -n "$owner" ] || fail "nothing owns org.kde.StatusNotifierWatcher"
PIDS+=("$owner")
kill "$owner"
for _ in $(seq 100); do kill -0 "$owner" 2>/dev/null || break; sleep 0.1; done
start_watcher
deadline=$((SECONDS + 40))
until [ "$(import -display "$DISPLAY" -window root "PNG32:$OUT/after_restart.png" &&
    colour_pixels "$OUT/after_restart.png" 28 48 $((X - 14)) 720 255 255 255 | cut -d' ' -f1)" -ge 20 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no icon after xapp-sn-watcher restarted"
    sleep 0.5
done
client_alive || fail "the client ended"
echo "PASS: Cinnamon: a left click opens the client's menu ($MENU_MS ms to MapNotify), fresh; 关于 from it shows the window; the icon back after xapp-sn-watcher restarts"
