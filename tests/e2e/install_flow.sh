# A fresh start with the background service missing: the red icon and the install-only menu;
# 安装服务(管理员), the consent dialog confirmed, pkexec (a recording stand-in) runs the tool, and
# the client shows the full menu with "quorixd 服务安装成功"; then 重启服务 the same way.
source "$(dirname "$0")/harness.sh"

export ELEVATION_LOG="$OUT/elevation.log"
STANDINS="$(cd "$(dirname "$0")/../fixtures/elevation" && pwd)"
# The client runs /usr/bin/pkexec by its path, whatever PATH says (an empty entry, the current
# directory, first): it finds the stand-in there, in a mount namespace of its own that lays a
# folder holding it over /usr/bin.
mkdir -p "$OUT/usr-bin"
cp "$STANDINS/pkexec" "$OUT/usr-bin/pkexec"
cat >"$OUT/client-with-stand-in" <<SCRIPT
#!/bin/sh
exec unshare -m sh -c 'mount -t overlay overlay -o "lowerdir=\$1:/usr/bin" /usr/bin && shift && exec "\$@"' \\
    sh "$OUT/usr-bin" "${CLIENT:-$BUILD/bin/quorix}"
SCRIPT
chmod +x "$OUT/client-with-stand-in"
"$SIM" login >/dev/null
start_desktop
CLIENT="$OUT/client-with-stand-in" start_client PATH="::$STANDINS-not-here:$PATH"
await_icon "no tray icon"
wait_for 20 icon_is red || fail "not red with the service missing"

PICK_SCREENSHOT=install_menu menu_pick "安装服务(管理员)"
wait_for 15 xdotool search --onlyvisible --name '^Quorix 需要授权$' || fail "no consent dialog"
DIALOG=$(xdotool search --onlyvisible --name '^Quorix 需要授权$' | head -n1)
sleep 0.5
screenshot consent
xdotool windowfocus --sync "$DIALOG" key Return
wait_for 30 grep -q 'quorixd 服务安装成功' "$OUT/notifications.jsonl" || fail "no 服务安装成功"
grep -q '^pkexec argv' "$ELEVATION_LOG" || fail "pkexec was not used"
wait_for 20 icon_is white || fail "not white once the service runs"
open_menu
screenshot full_menu
xdotool key Escape

# 重启服务(管理员): the consent dialog again, pkexec runs "qrx restart", a new daemon comes up.
# This flow's own daemon, by the PID its state holds (another run's daemon may be up too).
daemon_pid() { cat "$QUORIX_SIM_DIR/quorixd.pid" 2>/dev/null; }
before=$(daemon_pid)
[ -n "$before" ] || fail "no daemon after the installation"
: >"$ELEVATION_LOG"
menu_pick "重启服务(管理员)"
wait_for 15 xdotool search --onlyvisible --name '^Quorix 需要授权$' || fail "no consent dialog for the restart"
DIALOG=$(xdotool search --onlyvisible --name '^Quorix 需要授权$' | head -n1)
sleep 0.5
xdotool windowfocus --sync "$DIALOG" key Return
wait_for 30 grep -q '服务重启成功' "$OUT/notifications.jsonl" || fail "no 服务重启成功"
grep -qx 'restart' "$ELEVATION_LOG" || fail "pkexec did not run the restart: $(cat "$ELEVATION_LOG")"
after=$(daemon_pid)
[ -n "$after" ] && [ "$after" != "$before" ] || fail "the daemon was not restarted ($before, then $after)"
wait_for 20 icon_is white || fail "not white after the restart"
client_alive || fail "the client ended"

# 重启服务 once more, the consent refused: the client ends with status 0, and nothing it owns
# outlives what it points at (this is the sanitizers' build).
menu_pick "重启服务(管理员)"
wait_for 15 xdotool search --onlyvisible --name '^Quorix 需要授权$' || fail "no consent dialog to refuse"
DIALOG=$(xdotool search --onlyvisible --name '^Quorix 需要授权$' | head -n1)
sleep 0.5
xdotool windowfocus --sync "$DIALOG" key Escape
await_clean_exit "a refused consent"
echo "PASS: installed and restarted through the consent dialog and pkexec; the full menu follows; a refused consent ends the client cleanly"
