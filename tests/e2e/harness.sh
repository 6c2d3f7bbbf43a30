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
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"
# The client's texts follow the system's languages: the flows read the Chinese ones, whatever
# the machine's own locale (a flow that wants another one passes LANG to start_client).
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
# No core files: the desktops the flows stop may crash on their way out (GNOME Shell 43 does on
# every SIGTERM, a 300 MB dump each time), and the flow would wait for each dump to be written.
# The client's faults are reported by its sanitizers.
ulimit -c 0

e2e_cleanup() {
    [ -n "${QUORIX_SIM_DIR:-}" ] && "$BUILD/share/quorix/qrx" stop >/dev/null 2>&1 || true
    stop_started
    rm -rf "$TMP"
}
trap e2e_cleanup EXIT

# The display, a private session bus and the recording notification server; no tray host yet.
start_display() {
    start_xvfb
    start_session_bus
    export DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS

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
ATSPI="/usr/bin/python3 $E2E_DIR/atspi.py"
press() { # name
    $ATSPI press Quorix "$1" || fail "no '$1' to press in the window"
}
# The window's accessibility tree, one element a line (depth|role|name|description), saved as
# $OUT/NAME.txt; tree fails the flow when there is none, tree_now only answers.
tree_now() { $ATSPI tree Quorix >"$OUT/$1.txt" 2>/dev/null; }
tree() { tree_now "$1" || fail "no accessibility tree ($1)"; }
# Whether the tree saved as NAME has an element with this role and name.
in_tree() { # name role label
    awk -F'|' -v role="$2" -v name="$3" '$2 == role && $3 == name {found = 1} END {exit !found}' "$OUT/$1.txt"
}
tree_with() { tree_now "$1" && in_tree "$@"; }
# Saves the tree as NAME once it has an element with this role and name (a view is built as it
# shows); fails the flow when it does not within 10 s.
await_tree() { # name role label
    wait_for 10 tree_with "$@" ||
        fail "$1: no $2 '$3' in: $(cut -d'|' -f2,3 "$OUT/$1.txt" 2>/dev/null | tr '\n' ';')"
}
# Whether the element with the focus is ROLE|NAME ("password text|授权密钥").
focus_is() { [ "$($ATSPI focused Quorix 2>/dev/null)" = "$1" ]; }
# The rows of the devices list as a screen reader hears them, one a line.
rows_heard() { $ATSPI tree Quorix 2>/dev/null | awk -F'|' '$2 == "list item" {print $3}'; }
rows_are() { [ "$(rows_heard | grep -c .)" = "$1" ]; }

# A flow that sets ACCESSIBLE=1 before it starts the desktop gets an accessibility bus, a client
# that speaks to it, and press: the window's buttons pressed by their names.
start_desktop() {
    start_display
    [ -z "${ACCESSIBLE:-}" ] || start_accessibility
    start_trayer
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

# The tests' own StatusNotifierWatcher and host (sni_host), recording the items that register in
# $OUT/items.txt; HOST_PID is its process.
HOST="$BUILD/tests/sni_host"
start_sni_host() {
    "$HOST" watch "$OUT/items.txt" >>"$OUT/sni_host.log" 2>&1 &
    HOST_PID=$!
    PIDS+=("$HOST_PID")
    wait_for 10 sni_host_registered || fail "the tests' StatusNotifierItem host did not start"
}

# The client with the service up, on a desktop whose only tray is the tests' StatusNotifierItem
# host; returns once its item registered, with the item in ITEM ("<bus name> <path>").
start_client_with_sni_host() { # [K=V ...]
    start_daemon
    start_display
    start_sni_host
    start_client "$@"
    wait_for 20 test -s "$OUT/items.txt" || fail "the client registered no StatusNotifierItem"
    ITEM=$(tail -n1 "$OUT/items.txt")
}

# A logged-out client's red icon in a panel (W H X Y, within SECONDS), then a real left click on
# it once the engine runs: one fresh menu (click_opens_fresh_menu). X and Y: where the icon is.
left_click_red_icon() { # seconds "w h x y" panel name
    await_colour "$1" first_start "$2" 217 48 37 "no icon in $3"
    read -r _ X Y <<<"$(screen_colour before_click "$2" 217 48 37)"
    "$SIM" login >/dev/null # the press must read this
    click_opens_fresh_menu "$X" "$Y" 设备在线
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

# The notifications the recording server received, one title a line.
notification_titles() {
    [ -f "$OUT/notifications.jsonl" ] || return 0
    sed -n 's/.*"summary":"\([^"]*\)".*/\1/p' "$OUT/notifications.jsonl"
}

# The label of the first online device in the client's menu, as the menu shows it.
first_online_device() {
    "$BUILD/tests/sni_host" read "$("$BUILD/tests/sni_host" owner "$CLIENT_PID")" 2>/dev/null |
        awk '$2 == 2 && $3 !~ /^\(disabled\)/ && /\] \(.*\) \[/ {sub(/^[0-9]+ 2 (\[on\] )?/, ""); print; exit}'
}

