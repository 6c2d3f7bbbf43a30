# Pause without leaving, who and where, and this device as an exit node, through the real client
# and library on an X11 tray: 断开连接 stops the engine (WantRunning false) and keeps the login, the
# icon turns red, the tooltip and the state line say so, the devices and exit nodes are greyed;
# 连接 resumes. The account and the network stand under the state line. 提供出口节点 adds both
# default routes beside the routes already advertised and takes them out again; an exit node in
# use marks the icon.
source "$(dirname "$0")/harness.sh"

start_connected_client 12
SERVICE=$("$HOST" owner "$CLIENT_PID") || fail "the client is not on the session bus"
props() { "$HOST" props "$SERVICE"; }
has_prop() { props | grep -qxF "$1"; }
# The menu as the last press or switch left it (an AboutToShow would be a press, and on an X11
# tray the press opens the client's own menu).
layout() { "$HOST" read "$SERVICE" 2>/dev/null; }
received() { /usr/bin/python3 -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1]))[sys.argv[2]]))' \
    "$QUORIX_SIM_DIR/received-prefs.json" "$1"; }
state() { "$SIM" status | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["BackendState"])'; }
sent_as() { [ "$(received "$1" 2>/dev/null)" = "$2" ]; }

# Who and where, under the state line; 断开连接 first.
layout >"$OUT/running.txt"
head -n4 "$OUT/running.txt" | cut -d' ' -f2- >"$OUT/top.txt"
[ "$(cat "$OUT/top.txt")" = "$(printf '1 断开连接\n1 设备在线\n1 (disabled) Demo User\n1 (disabled) demo@example.com')" ] ||
    fail "the top of the menu: $(tr '\n' ';' <"$OUT/top.txt")"
wait_for 10 has_prop 'tooltip_text=网络:demo@example.com' || fail "the tooltip does not name the network: $(props | tr '\n' ' ')"

# Paused: the engine keeps its login and stops.
menu_pick 断开连接
wait_for 10 sent_as WantRunning false || fail "the engine did not receive WantRunning false"
wait_for 10 grep -q '已断开连接' "$OUT/notifications.jsonl" || fail "no notification of the pause"
[ "$(state)" = Stopped ] || fail "the engine is $(state), not Stopped"
wait_for 20 icon_is red || fail "the icon of a paused device is not red"
wait_for 10 has_prop 'tooltip=Quorix: 已断开' || fail "the tooltip of a paused device: $(props | tr '\n' ' ')"
layout >"$OUT/paused.txt"
for line in '1 连接' '1 设备已断开' '1 (disabled) 我的设备' '1 (disabled) 出口节点' '1 退出网络'; do
    grep -q " $line\$" "$OUT/paused.txt" || fail "paused, no '$line' in: $(head -n12 "$OUT/paused.txt" | tr '\n' ';')"
done
screenshot paused >/dev/null

# Resumed.
menu_pick 连接
wait_for 10 sent_as WantRunning true || fail "the engine did not receive WantRunning true"
wait_for 10 grep -q '"summary":"已连接"' "$OUT/notifications.jsonl" || fail "no notification of the resumption"
[ "$(state)" = Running ] || fail "the engine is $(state), not Running"
wait_for 20 icon_is white || fail "the icon did not turn white again"
wait_for 10 has_prop 'tooltip=Quorix: Running' || fail "the tooltip after resuming: $(props | tr '\n' ' ')"

# This device offered: both default routes beside the two advertised already, which stay as they
# were; the other devices cannot be chosen meanwhile. Then no longer offered.
menu_pick 出口节点 提供出口节点
wait_for 10 sent_as AdvertiseRoutes '["10.20.0.0/16", "fd00:1::/64", "0.0.0.0/0", "::/0"]' ||
    fail "routes sent: $(received AdvertiseRoutes)"
wait_for 10 grep -q '这台设备已提供为出口节点' "$OUT/notifications.jsonl" || fail "no notification of the offer"
layout >"$OUT/offered.txt"
grep -q ' 2 \[on\] 提供出口节点$' "$OUT/offered.txt" || fail "提供出口节点 is not checked"
grep -q ' 2 (disabled) \[off\] 测试机-3 \[' "$OUT/offered.txt" || fail "an exit node can be chosen while this device offers itself"
menu_pick 出口节点 提供出口节点
wait_for 10 sent_as AdvertiseRoutes '["10.20.0.0/16", "fd00:1::/64"]' || fail "routes sent: $(received AdvertiseRoutes)"
wait_for 10 grep -q '这台设备已不再提供为出口节点' "$OUT/notifications.jsonl" || fail "no notification of the offer's end"

# An exit node in use marks the icon.
label=$(layout | awk '/ 2 \[off\] 测试机-3 \[/ {sub(/^[0-9]+ 2 \[off\] /, ""); print; exit}')
[ -n "$label" ] || fail "no entry of 测试机-3 under 出口节点"
menu_pick 出口节点 "$label"
wait_for 10 grep -q '出口节点已设为 测试机-3' "$OUT/notifications.jsonl" || fail "no notification of the exit node"
wait_for 20 icon_is green || fail "the icon does not mark the exit node in use"
screenshot exit_node_icon >/dev/null
menu_pick 出口节点 不使用
unmarked() { ! icon_is green; }
wait_for 20 unmarked || fail "the icon keeps the mark after 不使用"
client_alive || fail "the client ended"
echo "PASS: paused and resumed, who and where, this device offered and no longer, the exit node's mark"
