# The client in the user's language. Under LANG=en_US.UTF-8: the key view and its error line, a
# notification, the menu (over DBusMenu), the about view, the two confirmations and the devices
# view are English, with the engine's texts (device names, OS) as they are; a screenshot of each
# view shows that the English texts fit. Under zh_CN.UTF-8 the menu is the Simplified Chinese one
# (every other flow runs under C.UTF-8, with those texts); under zh_TW.UTF-8 the menu and a view
# are Traditional Chinese.
source "$(dirname "$0")/harness.sh"

"$SIM" peers 5 >/dev/null
start_daemon
ACCESSIBLE=1
start_desktop
start_client LANG=en_US.UTF-8
await_icon "no tray icon"
wait_for 20 icon_is red || fail "the icon did not turn red before a login"

has() { # file role name
    in_tree "$@" || fail "$1: no $2 '$3' in: $(cut -d'|' -f2,3 "$OUT/$1.txt" | tr '\n' ';')"
}
menu() { "$BUILD/tests/sni_host" read "$("$BUILD/tests/sni_host" owner "$CLIENT_PID")" >"$OUT/$1.txt" || fail "no menu ($1)"; }
# The menu's own entries (depth 1), without the engine's texts.
top_labels() { awk '$2 == 1' "$OUT/$1.txt" | sed -E 's/^[0-9]+ 1 (\(disabled\) )?(\[(on|off)\] )?//'; }

# The key view: Log in with an empty key gives the error line; then a key joins the network.
menu_pick "Join network" "Log in with a key"
wait_for 15 window_shown || fail "Log in with a key showed no window"
WIN=$(tray_window)
xdotool windowfocus --sync "$WIN"
await_tree key_open "push button" "Log in"
$ATSPI press Quorix "Log in" || fail "no button Log in"
await_tree key label "Please enter a valid authorization key"
has key label "Log in with an authorization key"
has key "password text" "Authorization key"
screenshot key_view_en
xdotool type --delay 40 "qrx-auth-english1"
$ATSPI press Quorix "Log in"
wait_for 20 window_gone || fail "the key login did not close the window"
wait_for 10 grep -q '"summary":"You have joined the network!"' "$OUT/notifications.jsonl" ||
    fail "the notification is not English: $(notification_titles)"

open_menu
xdotool key Escape
wait_for 20 icon_is white || fail "the icon did not turn white after the key login"
menu menu_en
for label in "Device online" "Leave network" "Restart service (admin)" "My devices" "Settings" "User center" \
    "About" "Quit"; do
    top_labels menu_en | grep -qxF -- "$label" || fail "no menu entry '$label' in: $(top_labels menu_en | tr '\n' ';')"
done
if top_labels menu_en | grep -P '[\x{4e00}-\x{9fff}]'; then fail "Chinese in the English menu"; fi
grep -qE '^[0-9]+ 2 .*\] \(.*\) \[(direct|idle|relayed|offline)\]$' "$OUT/menu_en.txt" ||
    fail "no device entry with an English connection kind"
PICK_SCREENSHOT=menu_en menu_pick "My devices" "Find a device..."
wait_for 15 window_shown || fail "Find a device... showed no window"
await_tree devices list Devices
has devices text "Find a device"
english_rows() { rows_heard | grep -qE ', (online, (direct|idle|relayed)|offline)$'; }
wait_for 10 english_rows || fail "the rows are not heard in English: $(rows_heard | head -n5)"
screenshot devices_view_en
xdotool key Escape
wait_for 10 window_gone || fail "Escape did not close the devices view"

menu_pick About
wait_for 15 window_shown || fail "About showed no window"
await_tree about "push button" "Visit website"
has about "push button" "OK"
has about label "Desktop version"
has about label "Core version"
screenshot about_view_en
$ATSPI press Quorix OK
wait_for 10 window_gone || fail "OK did not close the about view"

menu_pick "Leave network"
wait_for 15 window_shown || fail "Leave network showed no window"
await_tree confirm label "Leave the network?"
has confirm "push button" Cancel
has confirm "push button" Leave
screenshot confirm_view_en
$ATSPI press Quorix Cancel
wait_for 10 window_gone || fail "Cancel did not close the confirmation"
# Quitting asks in words of its own.
menu_pick Quit
wait_for 15 window_shown || fail "Quit showed no window"
await_tree confirm_quit label "Quit Quorix?"
has confirm_quit "push button" Quit
screenshot confirm_quit_view_en
$ATSPI press Quorix Cancel
wait_for 10 window_gone || fail "Cancel did not close the quit confirmation"

# The same client started again under another locale: the entries of its menu.
menu_in_locale() { # locale, name, labels...
    local locale=$1 name=$2
    shift 2
    stop_client
    mv "$OUT/client.log" "$OUT/client-before-$name.log"
    start_client LANG="$locale"
    await_icon "no tray icon under $locale"
    wait_for 20 icon_is white || fail "not white under $locale"
    menu "$name"
    for label in "$@"; do
        top_labels "$name" | grep -qxF -- "$label" ||
            fail "no menu entry '$label' under $locale: $(top_labels "$name" | tr '\n' ';')"
    done
}
menu_in_locale zh_CN.UTF-8 menu_zh 设备在线 退出网络 我的设备 设置 关于 退出

# Traditional Chinese under zh_TW: the menu, and the leave confirmation over AT-SPI.
menu_in_locale zh_TW.UTF-8 menu_zh_TW 裝置已連線 離開網路 我的裝置 設定 使用者中心 關於 結束
grep -qE '^[0-9]+ 2 .*\] \(.*\) \[(直連|閒置|中繼|離線)\]$' "$OUT/menu_zh_TW.txt" ||
    fail "no device entry with a Traditional connection kind"
menu_pick 離開網路
wait_for 15 window_shown || fail "離開網路 showed no window"
await_tree confirm_zh_TW label "確定要離開網路嗎？"
has confirm_zh_TW "push button" 確認離開
has confirm_zh_TW "push button" 取消
screenshot confirm_view_zh_TW
$ATSPI press Quorix 取消
wait_for 10 window_gone || fail "取消 did not close the confirmation under zh_TW"
echo "PASS: English under en_US (key view, notification, menu, devices, about, both confirmations); Simplified Chinese under zh_CN; Traditional Chinese under zh_TW (menu, confirmation)"
