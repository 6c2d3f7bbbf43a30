# The tray on KDE Plasma 5.27 (X11, on Xvfb): kwin, kded5 with its StatusNotifierWatcher and
# plasmashell's system tray. A real left click opens the item's menu (Plasma 5 opens it when
# Activate fails, which a menu-only item's does); the icon comes back after plasmashell restarts
# and after kded5 (the watcher) restarts; the connected icon stands out on Plasma's light panel.
# Plasma's helpers are started by the session bus, which therefore has the machine's services
# and DISPLAY in its environment (without it kactivitymanagerd, kglobalaccel and kscreen abort).
source "$(dirname "$0")/harness.sh"

for tool in kwin_x11 kded5 plasmashell; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/bootstrap installs it)"
done

"$SIM" peers 3 >/dev/null # logged out: the red icon
start_daemon
start_xvfb
exec 3>"$TMP/plasma-bus.addr" 4>"$TMP/plasma-bus.pid"
dbus-daemon --session --fork --print-address=3 --print-pid=4 || fail "the session bus did not start"
exec 3>&- 4>&-
PIDS+=("$(head -n1 "$TMP/plasma-bus.pid")")
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$TMP/plasma-bus.addr")
export XDG_CONFIG_HOME="$HOME/.config"
# Plasma is a Qt program too: on this display, not on the tests' offscreen platform.
export QT_QPA_PLATFORM=xcb

start_kded() {
    kded5 >>"$OUT/kded.log" 2>&1 &
    PIDS+=($!)
    wait_for 20 dbus-send --session --print-reply --dest=org.kde.kded5 /kded org.kde.kded5.loadedModules ||
        fail "kded5 did not start"
    # The watcher is a kded module; a full session loads it at login.
    dbus-send --session --print-reply --dest=org.kde.kded5 /kded org.kde.kded5.loadModule \
        string:statusnotifierwatcher >/dev/null || fail "kded5 has no StatusNotifierWatcher"
}
start_plasmashell() {
    plasmashell --no-respawn >>"$OUT/plasmashell.log" 2>&1 &
    PIDS+=($!)
    wait_for 40 sni_host_registered || fail "plasmashell's tray did not register as a host"
}

# Without compositing: a composited screen is black to screenshots of the root window.
KWIN_COMPOSE=N kwin_x11 >"$OUT/kwin.log" 2>&1 &
PIDS+=($!)
start_client QT_LOGGING_RULES=quorix.tray.linux=true
# Up, its item on the bus, while no watcher is there yet.
wait_for 20 "$HOST" owner "$CLIENT_PID" || fail "the client's item is not on the bus"
client_alive || fail "the client ended with no tray there"
start_kded
start_plasmashell

# The red icon in the panel at the bottom of the screen.
PANEL="1024 60 0 708"
await_red_icon() { await_colour 30 "$1" "$PANEL" 217 48 37 "no icon in Plasma's panel"; } # name
await_red_icon first_start

# A left click opens the menu: a white box above the icon, and the client hears it open.
read -r _ X Y <<<"$(screen_colour before_click "$PANEL" 217 48 37)"
white_above() { # screenshot name: pure white pixels in the area above the icon
    exact_colour_count "$OUT/$1.png" 300 330 $((X - 150)) $((Y - 350)) "#FFFFFF"
}
[ "$(white_above before_click)" -lt 5000 ] || fail "a menu is open before the click"
menu_drawn() {
    import -display "$DISPLAY" -window root "PNG32:$OUT/menu.png"
    [ "$(white_above menu)" -gt 15000 ]
}
xdotool mousemove "$X" "$Y" click 1
wait_for 10 menu_drawn || fail "a left click opened no menu (menu.png)"
grep -q 'the host opens the menu' "$OUT/client.log" || fail "the client did not hear its menu open"
xdotool key Escape mousemove 500 300 # Plasma draws a hovered icon lighter

restart_owner org.kde.plasmashell start_plasmashell
await_red_icon after_plasmashell_restart
restart_owner org.kde.kded5 start_kded
await_red_icon after_kded_restart

# Joined: the connected icon (white, with a dark edge) stands out on the light panel.
"$SIM" login >/dev/null
read -r _ X Y <<<"$(screen_colour before_login "$PANEL" 217 48 37)"
openings=$(grep -c 'the host opens the menu' "$OUT/client.log" || true)
xdotool mousemove "$X" "$Y" click 1 # the opening reads the state
opened_again() { [ "$(grep -c 'the host opens the menu' "$OUT/client.log")" -gt "$openings" ]; }
wait_for 10 opened_again || fail "the client did not hear the second opening"
xdotool key Escape mousemove 500 300
edge_shown() {
    import -display "$DISPLAY" -window root "PNG32:$OUT/connected.png"
    [ "$(count_colour "$OUT/connected.png" 30 30 $((X - 15)) $((Y - 15)) 217 48 37)" -lt 5 ] &&
        [ "$(count_colour "$OUT/connected.png" 30 30 $((X - 15)) $((Y - 15)) 38 38 38)" -ge 20 ]
}
wait_for 20 edge_shown || fail "the connected icon does not stand out on the light panel (connected.png)"
client_alive || fail "the client ended"
echo "PASS: Plasma: a left click opens the menu; the icon back after plasmashell and kded5 restarts; the connected icon stands out on the light panel"
