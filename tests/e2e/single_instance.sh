# One client per user session: a second start shows the first one's menu and ends at once; a
# socket left by a crashed client does not block; two sessions (two buses) run a client each.
source "$(dirname "$0")/harness.sh"

start_daemon
start_desktop
start_client
wait_for 60 find_tray_icon || fail "no tray icon of the client appeared"

icons() { windows_by_parent embedded --classname quorix | wc -l; } # embedded icons of the client
icons_are() { [ "$(icons)" -eq "$1" ]; }

start=$(date +%s%N)
second=$(env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$BUILD/bin/quorix" 2>/dev/null)
status=$?
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
[ "$second" = "Quorix is already running" ] || fail "the second start printed: $second"
[ "$elapsed" -lt 1000 ] || fail "the second start took ${elapsed} ms"
# The second start has ended: what it left is there now. The first one answers with its menu.
wait_for 5 menu_open || fail "the first client did not show its menu"
[ "$(icons)" -eq 1 ] || fail "$(icons) tray icons after a second start"
screenshot menu_after_second_start
xdotool key Escape
client_alive || fail "the first client ended"

# Without a session bus the lock is a socket; one left behind by a dead client is taken over.
stop_client
/usr/bin/python3 -c "import socket,sys; s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1])" \
    "$XDG_RUNTIME_DIR/quorix-client.sock"
[ -S "$XDG_RUNTIME_DIR/quorix-client.sock" ] || fail "no stale socket made"
start_client DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus
wait_for 30 find_tray_icon || fail "a stale socket blocked the start"
client_alive || fail "the client over a stale socket ended"
stop_client
wait_for 10 icons_are 0 || fail "the icon stayed after the client ended"

# Two sessions: the first client on this bus, another on a bus of its own.
start_client
wait_for 30 find_tray_icon || fail "no icon in the first session"
start_session_bus
mkdir -p "$TMP/runtime2" && chmod 700 "$TMP/runtime2"
env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 DBUS_SESSION_BUS_ADDRESS="$BUS_ADDRESS" \
    XDG_RUNTIME_DIR="$TMP/runtime2" "$BUILD/bin/quorix" >"$OUT/client2.log" 2>&1 &
PIDS+=($!)
wait_for 30 icons_are 2 || fail "two sessions did not run a client each ($(icons) icons)"
echo "PASS: second start in ${elapsed} ms, stale socket taken over, two sessions"
