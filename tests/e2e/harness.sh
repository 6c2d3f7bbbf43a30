# Shared set-up of the end-to-end flows; sourced by each flow script.
# It starts a virtual display, a private session bus, a recording notification server and a
# tray host, runs the client from the build tree with a temporary HOME, and stops by PID
# everything it started.
set -euo pipefail

BUILD=$(cd "$1" && pwd)
OUT=$2
mkdir -p "$OUT"
rm -rf "${OUT:?}"/*
TMP=$(mktemp -d /tmp/quorix-e2e.XXXXXX)
PIDS=()
# The client's texts follow the system's languages: the flows read the Chinese ones, whatever
# the machine's own locale (a flow that wants another one passes LANG to start_client).
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES

e2e_cleanup() {
    local pid
    [ -n "${QUORIX_SIM_DIR:-}" ] && "$BUILD/share/quorix/qrx" stop >/dev/null 2>&1 || true
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        pid=${PIDS[i]}
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${PIDS[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$TMP"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -display "$DISPLAY" -window root "PNG32:$OUT/failure.png" 2>/dev/null || true
    exit 1
}

wait_for() { # seconds, command...
    local limit=$1
    shift
    for _ in $(seq $((limit * 10))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The display, a private session bus and the recording notification server; no tray host yet.
start_display() {
    local d
    # Xvfb picks a free display itself and says which once it is ready: no race with a server
    # that is still going away.
    exec 5>"$TMP/display"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
    PIDS+=($!)
    exec 5>&-
    wait_for 20 test -s "$TMP/display" || fail "Xvfb did not start"
    d=$(head -n1 "$TMP/display")
    export DISPLAY=":$d"
    wait_for 20 xdpyinfo || fail "Xvfb did not start on $DISPLAY"

    exec 3>"$TMP/bus.addr" 4>"$TMP/bus.pid"
    dbus-daemon --session --fork --print-address=3 --print-pid=4
    exec 3>&- 4>&-
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$TMP/bus.addr")
    export DBUS_SESSION_BUS_ADDRESS
    PIDS+=("$(head -n1 "$TMP/bus.pid")")

    "$BUILD/tests/fake_notification_server" "$OUT/notifications.jsonl" >"$OUT/notifications.log" 2>&1 &
    NOTIFICATION_SERVER_PID=$!
    PIDS+=("$NOTIFICATION_SERVER_PID")
    wait_for 10 dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
        /org/freedesktop/Notifications org.freedesktop.Notifications.GetCapabilities ||
        fail "the notification server did not start"
}

# The accessibility bus on the private session bus; clients started afterwards with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 show themselves to AT-SPI, read with atspi.py.
start_accessibility() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$OUT/atspi.log" 2>&1 &
    PIDS+=($!)
    wait_for 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress ||
        fail "the accessibility bus did not start"
}
ATSPI="/usr/bin/python3 $(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/atspi.py"
press() { # name
    $ATSPI press Quorix "$1" || fail "no '$1' to press in the window"
}

# A flow that sets ACCESSIBLE=1 before it starts the desktop gets an accessibility bus, a client
# that speaks to it, and press: the window's buttons pressed by their names.
start_desktop() {
    start_display
    [ -z "${ACCESSIBLE:-}" ] || start_accessibility
    # trayer now and then fails to open a display that has just come up: it gets three tries.
    local try
    for try in 1 2 3; do
        trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 32 \
            --SetDockType true --SetPartialStrut true --transparent false >>"$OUT/trayer.log" 2>&1 &
        PIDS+=($!)
        wait_for 10 xdotool search --class trayer && return 0
        sleep 1
    done
    fail "trayer did not start"
}

# The simulated engine's state and the client's HOME, before anything starts.
export HOME="$TMP/home" QUORIX_SIM_DIR="$TMP/sim" XDG_RUNTIME_DIR="$TMP/runtime"
mkdir -p "$HOME/Documents" "$QUORIX_SIM_DIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
SIM="$BUILD/bin/quorix-sim"
# The service tool run with administrator rights gets a clean environment: it finds this state
# through the link beside it.
ln -sfn "$QUORIX_SIM_DIR" "$BUILD/share/quorix/sim-state"

# The background service up, as an installed engine has it.
start_daemon() {
    "$BUILD/share/quorix/qrx" install || fail "the stand-in daemon did not start"
}

# Starts the client against the simulated engine; extra environment as arguments (K=V ...).
start_client() {
    env QT_QPA_PLATFORM=xcb ${ACCESSIBLE:+QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1} "$@" QT_QUICK_BACKEND=software ASAN_OPTIONS=detect_leaks=0 "${CLIENT:-$BUILD/bin/quorix}" \
        >"$OUT/client.log" 2>&1 &
    CLIENT_PID=$!
    PIDS+=("$CLIENT_PID")
}

# The client on a desktop of its own, its device in a network of PEERS others with the service
# up; returns once the icon shows the device connected, with the icon's window in ICON.
start_connected_client() { # peers [K=V ...]
    "$SIM" login >/dev/null
    "$SIM" peers "$1" >/dev/null
    shift
    start_daemon
    start_desktop
    start_client "$@"
    await_icon "no tray icon of the client appeared in the tray host"
    wait_for 20 icon_is white || fail "the icon did not turn white for a running device"
}

client_alive() { kill -0 "$CLIENT_PID" 2>/dev/null; }

# Ends the client started last (unless it has ended) and waits for it.
stop_client() {
    kill "$CLIENT_PID" 2>/dev/null || true
    wait "$CLIENT_PID" 2>/dev/null || true
}

# Waits until the client ends by itself; fails unless it ends with status 0 and without a report
# of the sanitizers it was built with.
await_clean_exit() { # what ended it
    wait_for 20 sh -c "! kill -0 $CLIENT_PID" || fail "the client did not end on $1"
    local status=0
    wait "$CLIENT_PID" || status=$?
    [ "$status" -eq 0 ] || fail "the client ended with status $status on $1"
    ! grep -Eq 'ERROR: AddressSanitizer|runtime error:' "$OUT/client.log" ||
        fail "the sanitizers reported on $1: $(grep -E -m1 'ERROR: AddressSanitizer|runtime error:' "$OUT/client.log")"
}

# Waits for the client's tray icon and puts its window in ICON; fails with MESSAGE otherwise.
await_icon() { # message
    wait_for 60 find_tray_icon || fail "$1"
    ICON=$(find_tray_icon)
}

# Prints the window of the client's tray icon: a window of the client that is embedded
# (its parent is not the root window).
find_tray_icon() { # [class name, quorix by default]
    local root w parent
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    for w in $(xdotool search --classname "${1:-quorix}" 2>/dev/null); do
        parent=$(xwininfo -id "$w" -tree 2>/dev/null | awk '/Parent window id:/ {print $4}')
        if [ -n "$parent" ] && [ $((parent)) -ne $((root)) ]; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

screenshot() { # name
    import -display "$DISPLAY" -window root "PNG32:$OUT/$1.png"
    echo "screenshot: $OUT/$1.png"
}

# Counts the pixels of a screen region (W H X Y) whose colour is close to R G B.
count_colour() { # file w h x y r g b
    convert "$1" -crop "$2x$3+$4+$5" +repage -depth 8 txt:- |
        awk -v r="$6" -v g="$7" -v b="$8" 'NR > 1 {
            sub(/^[^(]*\(/, ""); split($0, c, /[,)]/)
            dr = c[1] - r; dg = c[2] - g; db = c[3] - b
            if (dr * dr + dg * dg + db * db < 2500) n++ } END { print n + 0 }'
}

# Counts the pixels of the tray icon close to R G B in a fresh screenshot named NAME: the icon's
# window (ICON), or the screen area ICON_AREA ("W H X Y") where a panel draws the icon itself.
icon_colour() { # name r g b
    local WIDTH HEIGHT X Y
    if [ -n "${ICON_AREA:-}" ]; then
        read -r WIDTH HEIGHT X Y <<<"$ICON_AREA"
    else
        eval "$(xdotool getwindowgeometry --shell "$ICON" | sed -n 's/^\(WIDTH\|HEIGHT\|X\|Y\)=/\1=/p')"
    fi
    import -display "$DISPLAY" -window root "PNG32:$OUT/$1.png"
    count_colour "$OUT/$1.png" "$WIDTH" "$HEIGHT" "$X" "$Y" "$2" "$3" "$4"
}

icon_is() { # colour name: red, white or blue
    local n
    case $1 in
    red) n=$(icon_colour "icon_$1" 217 48 37) ;;
    white) n=$(icon_colour "icon_$1" 255 255 255) ;;
    blue) n=$(icon_colour "icon_$1" 30 111 217) ;;
    esac
    [ "$n" -ge 20 ]
}

# The notifications the recording server received, one title a line.
notification_titles() {
    [ -f "$OUT/notifications.jsonl" ] || return 0
    sed -n 's/.*"summary":"\([^"]*\)".*/\1/p' "$OUT/notifications.jsonl"
}

# Opens the menu and picks the entry reached through these labels, level by level. The keys are
# counted from the client's own menu model, read over its DBusMenu export, which the client
# keeps current on every desktop (the XEmbed menu is drawn from the same model).
# With PICK_SCREENSHOT=name, a screenshot of the open menu is taken before the last key.
menu_pick() { # label...
    # A menu closed just before may still be going away.
    wait_for 2 sh -c '[ "$(xdotool search --onlyvisible --classname quorix 2>/dev/null | wc -l)" -lt 2 ]' || true
    open_menu
    local service keys
    service=$("$BUILD/tests/sni_host" owner "$CLIENT_PID") || fail "the client is not on the session bus"
    keys=$("$BUILD/tests/sni_host" keys "$service" "$@") || fail "no entry $* in the menu"
    if [ -n "${PICK_SCREENSHOT:-}" ]; then
        xdotool key --delay 150 ${keys% *}
        sleep 0.5
        screenshot "$PICK_SCREENSHOT"
        keys=${keys##* }
    fi
    xdotool key --delay 150 $keys
}
# The label of the first online device in the client's menu, as the menu shows it.
first_online_device() {
    "$BUILD/tests/sni_host" read "$("$BUILD/tests/sni_host" owner "$CLIENT_PID")" 2>/dev/null |
        awk '$2 == 2 && $3 !~ /^\(disabled\)/ && /\] \(.*\) \[/ {sub(/^[0-9]+ 2 (\[on\] )?/, ""); print; exit}'
}

# Presses the icon and waits until the menu is up (the icon is one visible window of the
# client, an open menu another), so that keys reach the menu.
# A press right after the window went away is at times lost (no window manager here): it gets
# three tries.
open_menu() {
    local try
    for try in 1 2 3; do
        xdotool mousemove --window "$ICON" 11 15 click 1
        if wait_for 4 sh -c '[ "$(xdotool search --onlyvisible --classname quorix 2>/dev/null | wc -l)" -ge 2 ]'; then
            sleep 0.3
            return 0
        fi
    done
    fail "the menu did not open"
}
