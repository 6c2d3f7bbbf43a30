# The menu's own commands on a connected device: copy this device's address and another's (the
# clipboard holds exactly it), launch at login on and off (the autostart file comes and goes), automatic updates off and
# a restart (the setting persists, no update check is made), and 退出 confirmed (the icon goes,
# status 0).
source "$(dirname "$0")/harness.sh"

ACCESSIBLE=1
start_connected_client 5

menu_pick 100.64.0.1
wait_for 10 sh -c '[ "$(xclip -o -selection clipboard 2>/dev/null)" = 100.64.0.1 ]' ||
    fail "the clipboard holds '$(xclip -o -selection clipboard 2>/dev/null)'"

# 我的设备 → the first online device: the clipboard holds exactly that device's address.
online=$("$SIM" status | python3 -c 'import json, sys
for peer in json.load(sys.stdin)["Peer"].values():
    if peer.get("Online") and peer.get("TailscaleIPs"):
        print(peer["TailscaleIPs"][0])')
[ -n "$online" ] || fail "the simulated network has no online device"
menu_pick 我的设备 "$(first_online_device)"
wait_for 10 sh -c '[ "$(xclip -o -selection clipboard 2>/dev/null)" != 100.64.0.1 ]' || fail "no device address copied"
copied=$(xclip -o -selection clipboard)
grep -qxF -- "$copied" <<<"$online" || fail "the clipboard holds '$copied', not an online device's address"

AUTOSTART="$HOME/.config/autostart/Quorix.desktop"
menu_pick 设置 "开机启动(已禁用)"
wait_for 10 test -f "$AUTOSTART" || fail "launch at login on: no autostart file"
desktop-file-validate "$AUTOSTART" || fail "the autostart file is not valid"
menu_pick 设置 "开机启动(已启用)"
wait_for 10 sh -c "! test -e '$AUTOSTART'" || fail "launch at login off: the autostart file stays"

menu_pick 设置 "自动更新(已启用)"
wait_for 10 grep -q '已禁用自动更新' "$OUT/notifications.jsonl" || fail "no 已禁用自动更新"
stop_client
wait_for 10 sh -c '! xdotool search --classname quorix | grep -q .' || true
mv "$OUT/client.log" "$OUT/client-first.log"
start_client QT_LOGGING_RULES="quorix.*=true"
await_icon "no tray icon after the restart"
wait_for 20 icon_is white || fail "not white after the restart"
grep -q 'automatic updates off' "$OUT/client.log" || fail "the setting did not persist"
if grep -q 'update check' "$OUT/client.log"; then fail "an update check was made with updates off"; fi

# 退出 and its confirmation end the client with status 0 and take the icon away.
menu_pick 退出
wait_for 15 window_shown || fail "no confirmation window"
await_tree exit_view "push button" 确认退出
screenshot exit_view
press 确认退出
for _ in $(seq 100); do client_alive || break; sleep 0.1; done
client_alive && fail "the client did not end"
status=0
wait "$CLIENT_PID" || status=$?
[ "$status" -eq 0 ] || fail "the client ended with status $status"
find_tray_icon >/dev/null && fail "the icon stays"
echo "PASS: clipboard, launch at login, automatic updates across a restart, exit"
