# The tray window: the about view from the menu, closed with Escape; the key login view, a key
# typed into it that the engine accepts, the window hidden and the icon white at the next press.
source "$(dirname "$0")/harness.sh"

ACCESSIBLE=1
start_daemon
start_desktop
start_client QT_LOGGING_RULES="quorix.*=true" # the key must not reach the debug lines either
await_icon "no tray icon of the client appeared in the tray host"
wait_for 20 icon_is red || fail "the icon did not turn red before a login"

KEY_FIELD="password text|授权密钥"
# The red pixels of the error line under the key field (the view has no other red) in a fresh
# screenshot.
error_line_shown() {
    screenshot key_refused >/dev/null
    [ "$(count_colour "$OUT/key_refused.png" 600 500 "$X" "$Y" 217 48 37)" -ge 30 ]
}

menu_pick 关于
wait_for 15 window_shown || fail "关于 showed no window"
WIN=$(tray_window)
await_tree about "push button" 确定
screenshot about_view
eval "$(xdotool getwindowgeometry --shell "$WIN")"
[ "$WIDTH" = 600 ] && [ "$HEIGHT" = 500 ] || fail "the window is ${WIDTH}x${HEIGHT}, not 600x500"
xdotool windowfocus --sync "$WIN" key Escape
wait_for 10 window_gone || fail "Escape did not close the window"

menu_pick 登录网络 密钥登录
wait_for 15 window_shown || fail "密钥登录 showed no window"
WIN=$(tray_window)
eval "$(xdotool getwindowgeometry --shell "$WIN")"
# The key field has the focus at open; 登录 is pressed by its name. A key the engine refuses
# first: the error line shows under the field and the window stays.
xdotool windowfocus --sync "$WIN"
wait_for 10 focus_is "$KEY_FIELD" || fail "the key field has no focus at open: $($ATSPI focused Quorix)"
xdotool type --delay 40 "qrx-auth-bad"
press 登录
wait_for 20 grep -q '请检查您的密钥是否正确或者联系子网管理员!' "$OUT/notifications.jsonl" ||
    fail "no notification for a key the engine refused"
wait_for 10 error_line_shown || fail "no error line under the field after a refused key (key_refused.png)"
window_shown || fail "the window went away after a refused key"
# The refused key is still in the field, which has the focus again.
wait_for 10 focus_is "$KEY_FIELD" || fail "the key field has no focus after a refused key"
xdotool key ctrl+a BackSpace
xdotool type --delay 40 "qrx-auth-e2e12345"
screenshot key_typed
press 登录
wait_for 20 window_gone || {
    screenshot key_failed
    fail "the window did not hide after a key the engine accepts"
}
# The next press refreshes (the menu it opens is not looked at here).
open_menu
xdotool key Escape
wait_for 20 icon_is white || fail "the icon did not turn white after the key login"
grep -q '您已经成功加入新的网络!' "$OUT/notifications.jsonl" || fail "no notification of the joined network"
if grep -rqI 'qrx-auth-e2e12345\|qrx-auth-bad' "$OUT" "$HOME"; then
    fail "the key appears in the client's output"
fi
echo "PASS: about view, a refused key shows the error line, key login through the window"
