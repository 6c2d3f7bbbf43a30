# The client stays up under every failure of the engine it can meet: unreadable or failing
# texts, a missing export, a daemon that dies, no notification service. With debug logging on,
# nothing it writes holds a private key (the key login's own flow checks the authorization key).
source "$(dirname "$0")/harness.sh"

# A bundle of its own whose core library lacks the Logout export.
mkdir -p "$TMP/bundle/bin" "$TMP/bundle/lib" "$TMP/bundle/share"
cp "$BUILD/bin/quorix" "$BUILD/bin/quorix-feed" "$TMP/bundle/bin/"
cp "$BUILD/lib/lib_quorix_without_Logout.so" "$TMP/bundle/lib/lib_quorix.so"
cp "$BUILD/lib/libquorix_views.so" "$TMP/bundle/lib/"
cp -r "$BUILD/share/quorix" "$TMP/bundle/share/"
# The user's settings file and launch-at-login file, as written before: nothing of them may be
# lost, whatever the engine does.
mkdir -p "$HOME/.config/Quorix" "$HOME/.config/autostart"
printf '{\n\t"auto_update": "on",\n\t"kept": [1, 2.50, "as written"]\n}\n' >"$HOME/.config/Quorix/settings.json"
printf '[Desktop Entry]\nType=Application\nName=Quorix\nExec="%s"\n' "$TMP/bundle/bin/quorix" \
    >"$HOME/.config/autostart/Quorix.desktop"
cp "$HOME/.config/Quorix/settings.json" "$TMP/settings.before"
cp "$HOME/.config/autostart/Quorix.desktop" "$TMP/autostart.before"

ACCESSIBLE=1
CLIENT="$TMP/bundle/bin/quorix" start_connected_client 20 QT_LOGGING_RULES="quorix.*=true"

for export in GetStatus GetPrefs; do
    for mode in malformed badutf8 null code; do
        "$SIM" fail "$export" "$mode" >/dev/null
        open_menu
        xdotool key Escape
        client_alive || fail "the client ended on $export $mode"
        if [ "$export" = GetStatus ]; then
            wait_for 10 icon_is red || fail "$export $mode: not shown as disconnected"
        fi
        "$SIM" fail clear >/dev/null
    done
done
open_menu
xdotool key Escape
wait_for 10 icon_is white || fail "not white again once the engine answers"

# Leave the network with an engine that lacks Logout: the menu's 退出网络, then 确认退出.
menu_pick 退出网络
wait_for 15 window_shown || fail "no confirmation window"
await_tree leave "push button" 确认退出
press 确认退出
# The call could not be made: the device is still in its network, and the client says so.
wait_for 10 grep -q '退出网络失败,请重试' "$OUT/notifications.jsonl" || { screenshot leave_failed; fail "no 退出网络失败"; }
! grep -q '退出网络成功' "$OUT/notifications.jsonl" || fail "a Logout that could not run was reported as done"
client_alive || fail "the client ended on a missing Logout"
icon_is white || fail "not white after a leave that could not run"
"$SIM" state NeedsLogin >/dev/null

# The daemon dies mid-run; then the notification service goes.
"$BUILD/share/quorix/qrx" stop
open_menu
xdotool key Escape
client_alive || fail "the client ended after the daemon died"
kill "$NOTIFICATION_SERVER_PID"
"$SIM" login >/dev/null
menu_pick "$("$SIM" status | python3 -c 'import json, sys; print(json.load(sys.stdin)["TailscaleIPs"][0])')" # a notification with no service
sleep 1
client_alive || fail "the client ended without a notification service"

# Nothing it wrote holds a secret.
for secret in "privkey:" "nlpriv:" "attestkey:"; do
    if grep -rq -- "$secret" "$OUT"/client.log "$OUT"/notifications.jsonl 2>/dev/null; then
        fail "the client's output holds $secret"
    fi
done
lines=$(wc -l <"$OUT/client.log")

# The bundle's client started again, once the last one has ended.
restart_bundle_client() { # what the bundle lacks
    stop_client
    CLIENT="$TMP/bundle/bin/quorix" start_client
    await_icon "no tray icon $1"
}

# A bundle that lost its views library, with the service and a notification service up again:
# the tray goes on, 关于 says that the window cannot be opened, and 退出 ends the client without
# the confirmation it cannot show.
rm "$TMP/bundle/lib/libquorix_views.so"
start_daemon
"$BUILD/tests/fake_notification_server" "$OUT/notifications.jsonl" >>"$OUT/notifications.log" 2>&1 &
PIDS+=($!)
wait_for 10 dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
    /org/freedesktop/Notifications org.freedesktop.Notifications.GetCapabilities ||
    fail "the notification server did not start again"
restart_bundle_client "without the views library"
wait_for 20 icon_is white || fail "not white without the views library"
menu_pick 关于
wait_for 10 grep -q 'the views cannot be loaded' "$OUT/client.log" || fail "no line about the missing views"
wait_for 10 grep -q '无法打开窗口' "$OUT/notifications.jsonl" || fail "关于 did not say that the window cannot be opened"
client_alive || fail "the client ended without its views library"
window_gone || fail "a window showed without views"
PICK_SCREENSHOT=menu_without_views menu_pick 退出
await_clean_exit "退出 without the views library"

# The service tool gone from the bundle, with the daemon up: the service counts as not ready (red
# icon, the install-only menu) and the client stays up. Not executable, it still runs: the client
# runs it through bash.
mv "$TMP/bundle/share/quorix/qrx" "$TMP/qrx.away"
restart_bundle_client "without the service tool"
wait_for 20 icon_is red || fail "not red without the service tool"
open_menu
screenshot menu_without_qrx
xdotool key Escape
client_alive || fail "the client ended without the service tool"
mv "$TMP/qrx.away" "$TMP/bundle/share/quorix/qrx"
chmod a-x "$TMP/bundle/share/quorix/qrx"
restart_bundle_client "with a service tool that is not executable"
wait_for 20 icon_is white || fail "not white with a service tool that is not executable"
client_alive || fail "the client ended with a service tool that is not executable"

cmp "$TMP/settings.before" "$HOME/.config/Quorix/settings.json" || fail "the settings file changed"
cmp "$TMP/autostart.before" "$HOME/.config/autostart/Quorix.desktop" || fail "the launch-at-login file changed"

echo "PASS: up through every engine failure, without its views and without its service tool; settings and launch at login kept; no secret in $lines lines of output"
