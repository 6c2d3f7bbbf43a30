# A device in a network: the icon turns white, the menu opened by a press shows the device
# online, and switching DNS off and subnet routes on reaches the engine and the notification server.
source "$(dirname "$0")/harness.sh"

start_connected_client 5

# A press refreshes and opens the menu, which shows the device online.
open_menu
screenshot menu_running
menu_open || fail "no menu opened"
"$HOST" read "$("$HOST" owner "$CLIENT_PID")" >"$OUT/menu_running.txt" 2>/dev/null
grep -q ' 设备在线$' "$OUT/menu_running.txt" || fail "the menu does not show the device online: $(head -n3 "$OUT/menu_running.txt")"

xdotool key Escape
PICK_SCREENSHOT=menu_settings menu_pick 设置 "高级DNS(已启用)"
wait_for 10 grep -q '"CorpDNS":false' "$QUORIX_SIM_DIR/received-prefs.json" ||
    fail "the engine did not receive CorpDNS false"
wait_for 10 sh -c "grep -q '已禁用DNS' '$OUT/notifications.jsonl'" || fail "no notification 已禁用DNS"

# The next press shows the switched entry; its second entry switches subnet routes on.
PICK_SCREENSHOT=menu_dns_off menu_pick 设置 "子网路由(已禁用)"
wait_for 10 grep -q '"RouteAll":true' "$QUORIX_SIM_DIR/received-prefs.json" ||
    fail "the engine did not receive RouteAll true"
wait_for 10 sh -c "grep -q '已启用路由成功' '$OUT/notifications.jsonl'" || fail "no notification 已启用路由成功"
grep -q '"CorpDNS":false' "$QUORIX_SIM_DIR/received-prefs.json" || fail "switching routes changed DNS back"
PICK_OPEN=1 menu_pick 设置
wait_for 5 submenu_open || fail "设置 did not open"
screenshot menu_routes_on
xdotool key Escape Escape
client_alive || fail "the client ended"
echo "PASS: white icon, DNS switched off, routes on ($(notification_titles | tr '\n' ' '))"
