# The tray on GNOME Shell 43 with its AppIndicator extension (Debian's), headless on Wayland; the
# client runs on an X11 display of its own sharing the session bus (a Wayland client would end
# with each shell it is tested against). The client starts before the shell, and so before the
# extension's watcher; its icon appears and stays; a real left click opens its menu; the icon is
# back, and stays, after each of eight shell restarts (GNOME turns its extensions off and on at
# every screen lock).
source "$(dirname "$0")/harness.sh"

EXTENSION=ubuntu-appindicators@ubuntu.com
command -v gnome-shell >/dev/null || fail "gnome-shell is not installed (scripts/bootstrap installs it)"
[ -d "/usr/share/gnome-shell/extensions/$EXTENSION" ] ||
    fail "the AppIndicator extension is not installed (scripts/bootstrap installs it)"
GNOME="/usr/bin/python3 $E2E_DIR/gnome.py"
RED="217 48 37" # the logged-out icon

"$SIM" peers 3 >/dev/null
start_daemon
start_xvfb
start_session_bus
export DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS
# The shell ends at start without a system bus: a second bus of ours stands in.
start_session_bus
export DBUS_SYSTEM_BUS_ADDRESS=$BUS_ADDRESS
# Settings in a file: a bus that starts nothing has no dconf service.
export GSETTINGS_BACKEND=keyfile
gsettings set org.gnome.shell disable-user-extensions false
gsettings set org.gnome.shell enabled-extensions "['$EXTENSION']"

start_client QT_LOGGING_RULES=quorix.tray.linux=true
# Up, its item on the bus, while no watcher is there yet.
wait_for 20 "$HOST" owner "$CLIENT_PID" || fail "the client's item is not on the bus"
client_alive || fail "the client ended with no tray there"

SHELLS=0
launch_shell() {
    # A shell that ends within a minute of its start leaves this file, and the next one starts
    # with the extensions off (its guard against a crash loop): these ends are the flow's doing.
    rm -f "$XDG_RUNTIME_DIR/gnome-shell-disable-extensions"
    env -u DISPLAY gnome-shell --wayland --headless --no-x11 --virtual-monitor 1280x800 \
        --wayland-display "quorix-gnome-$$" >>"$OUT/shell.log" 2>&1 &
    SHELL_PID=$!
    PIDS+=("$SHELL_PID")
}
# The extension's watcher answers; each question is bounded, so that a shell that holds the name
# but does not answer is not waited on for the bus's default 25 s.
watcher_up() {
    dbus-send --session --print-reply --reply-timeout=2000 --dest=org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:ProtocolVersion
}
start_shell() {
    SHELLS=$((SHELLS + 1))
    launch_shell
    # A shell that does not bring the watcher up is the shell's failure, not the client's: it is
    # started once more before the flow gives up.
    if ! within 30 watcher_up; then
        echo "shell $SHELLS: no watcher within 30 s: started again"
        stop_shell
        launch_shell
        within 30 watcher_up ||
            fail "the extension's watcher did not come up (shell $SHELLS): $(tail -n5 "$OUT/shell.log")"
    fi
    echo "shell $SHELLS: the watcher is up ($SECONDS s into the flow)"
}
# The shell asked to end (it crashes on its way out: its own affair, and no core file is written);
# one that has not ended within 10 s is killed, and said so, so that a shell stuck on its way
# out (or in a crash handler of the machine's) holds up nothing.
stop_shell() {
    kill "$SHELL_PID" 2>/dev/null || true
    if ! wait_for 10 sh -c "! kill -0 $SHELL_PID"; then
        echo "shell $SHELLS did not end within 10 s of SIGTERM: killed"
        kill -9 "$SHELL_PID" 2>/dev/null || true
    fi
    wait "$SHELL_PID" 2>/dev/null || true
}
icon_pixels() { # screenshot name
    $GNOME screenshot "$OUT/$1.png" && $GNOME top-bar "$OUT/$1.png" $RED | cut -d' ' -f1
}
icon_shown() { [ "$(icon_pixels "$1")" -ge 20 ]; }
# The icon appears, and is still there after the extension's second look at the item (about
# 1 s after it registers; it used to lose the icon then).
icon_comes_and_stays() { # name
    within 30 icon_shown "$1" || fail "no icon in the top bar ($1): $(grep -i indicator "$OUT/shell.log" | tail -n3)"
    sleep 4
    icon_shown "$1" || fail "the icon went away after it appeared ($1): $(grep -i indicator "$OUT/shell.log" | tail -n3)"
    echo "$1: the icon is there and stays ($SECONDS s into the flow)"
}

start_shell
icon_comes_and_stays first_start

# A left click opens the menu: the shell draws it below the icon, and the client hears it open.
menu_pixels() { # screenshot: the menu's background in the area below the top bar's right end
    exact_colour_count "$OUT/$1.png" 400 400 880 40 "#303030"
}
[ "$(menu_pixels first_start)" -lt 1000 ] || fail "a menu is open before the click"
$GNOME click $RED "$OUT/menu.png" >"$OUT/click.txt" || fail "the icon could not be clicked"
[ "$(menu_pixels menu)" -gt 20000 ] || fail "a left click opened no menu (menu.png)"
grep -q 'the host opens the menu' "$OUT/client.log" || fail "the client did not hear its menu open"

for i in $(seq 8); do
    stop_shell
    start_shell
    icon_comes_and_stays "restart_$i"
done

! grep -q 'Argument two may not be null' "$OUT/shell.log" || fail "the extension failed to read the item"
client_alive || fail "the client ended"
echo "PASS: GNOME Shell: the icon after a start and after 8 restarts, each time still there 4 s later; a left click opens the menu"
