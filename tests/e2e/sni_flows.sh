# The StatusNotifierItem path: a watcher and host of the tests' own on the private bus, started
# after the client (as a panel at login is), then restarted; the menu read and clicked over
# DBusMenu at 5,000 devices, as most Linux panels do it. No X11 tray runs: the icon can only be
# the item.
source "$(dirname "$0")/harness.sh"

"$SIM" login >/dev/null
"$SIM" peers 5000 >/dev/null
start_daemon
start_display

# The client first, the host 5 s later: the item registers within seconds of the host.
start_client QT_LOGGING_RULES="quorix.tray.linux=true"
sleep 5
[ ! -s "$OUT/items.txt" ] || fail "an item registered with no watcher running"
start_sni_host
wait_for 10 test -s "$OUT/items.txt" || fail "the client registered no StatusNotifierItem within 10 s of the host"
ITEM=$(tail -n1 "$OUT/items.txt")

# The host restarts: the item registers again.
kill "$HOST_PID"
wait "$HOST_PID" 2>/dev/null || true
: >"$OUT/items.txt"
start_sni_host
wait_for 10 test -s "$OUT/items.txt" || fail "the item did not register again after the host restarted"
ITEM=$(tail -n1 "$OUT/items.txt")

# Both sizes of the icon, so that it is sharp at scale 2.
"$HOST" pixmaps "$ITEM" >"$OUT/pixmaps.txt"
[ "$(tr '\n' ' ' <"$OUT/pixmaps.txt")" = "16x16 22x22 32x32 44x44 " ] ||
    fail "the icon's pixmaps: $(tr '\n' ' ' <"$OUT/pixmaps.txt")"

wait_for 30 sh -c "'$HOST' props '$ITEM' | grep -qx 'tooltip=Quorix: Running'" ||
    fail "tooltip: $("$HOST" props "$ITEM" | tr '\n' ' ')"
"$HOST" props "$ITEM" | grep -qx 'icon=yes' || fail "the item has no icon"

"$HOST" layout "$ITEM" >"$OUT/layout.txt" 2>"$OUT/layout_time.txt" || fail "no menu over DBusMenu"
grep -q ' 设备在线$' "$OUT/layout.txt" || fail "no 设备在线 in the menu"
grep -q ' 100.64.0.1$' "$OUT/layout.txt" || fail "no address in the menu"
grep -q '\[on\] 高级DNS(已启用)$' "$OUT/layout.txt" || fail "DNS entry: $(grep DNS "$OUT/layout.txt")"
# What goes out for "my_host & co": '_' doubled (it marks a mnemonic), '&' as it is; panels show
# both as written.
grep -q ' my__host & co-' "$OUT/layout.txt" || fail "host names with _ and & are not escaped for DBusMenu"
devices=$(grep -c ' 2 .*\] (.*) \[' "$OUT/layout.txt")
[ "$devices" -gt 4000 ] || fail "only $devices device entries"

"$HOST" click "$ITEM" 设置 '高级DNS(已启用)' || fail "the DNS entry could not be clicked"
wait_for 10 grep -q '"CorpDNS":false' "$QUORIX_SIM_DIR/received-prefs.json" || fail "the engine did not receive CorpDNS false"
wait_for 10 grep -q '已禁用DNS' "$OUT/notifications.jsonl" || fail "no notification 已禁用DNS"
grep -q '\[off\] 高级DNS(已禁用)$' <<<"$("$HOST" layout "$ITEM" 2>/dev/null)" || fail "the menu does not show DNS off"

# Twenty refreshes of 5,000 devices: no new menu items, and a click still reaches its entry.
max_id() { "$HOST" layout "$ITEM" 2>/dev/null | awk '$1 > m {m = $1} END {print m}'; }
before=$(max_id)
for _ in $(seq 20); do "$HOST" layout "$ITEM" >/dev/null 2>&1; done
after=$(max_id)
[ "$before" = "$after" ] || fail "item ids grew from $before to $after over 20 refreshes"
entry=$(awk '$2 == 2 && $3 !~ /^\(disabled\)/ && /\] \(.*\) \[/ {sub(/^[0-9]+ 2 (\[on\] )?/, ""); print; exit}' "$OUT/layout.txt")
"$HOST" click "$ITEM" 我的设备 "$entry" || fail "the device entry '$entry' could not be clicked"
wait_for 10 grep -q 'IP 地址已经复制到剪贴板' "$OUT/notifications.jsonl" || fail "the device click did not copy"

# The engine changes state between two openings: the host is told to read the menu again, and
# what it reads is the new state.
"$HOST" show "$ITEM" >/dev/null
"$HOST" layout "$ITEM" >/dev/null 2>&1
"$HOST" show "$ITEM" | grep -qx 'needUpdate=false' || fail "AboutToShow asks for a new read of an unchanged menu"
"$SIM" state NeedsLogin >/dev/null
"$HOST" show "$ITEM" | grep -qx 'needUpdate=true' || fail "AboutToShow does not say that the menu changed"
"$HOST" layout "$ITEM" >"$OUT/layout_after.txt" 2>/dev/null
grep -q ' 设备离线(需要登录)$' "$OUT/layout_after.txt" || fail "the menu read after AboutToShow is stale"

# A left click on the icon as LXQt, MATE and Cinnamon make it: Activate(x, y), after which they
# show nothing themselves. On X11 that is a press (the state is read), then the client's own
# menu: one window.
before=$(client_windows)
"$SIM" login >/dev/null
[ "$("$HOST" activate "$ITEM")" = activated ] || fail "Activate did not open the client's menu"
wait_for 10 sh -c "'$HOST' props '$ITEM' | grep -qx 'tooltip=Quorix: Running'" || fail "the opening did not refresh"
wait_for 10 client_windows_are $((before + 1)) ||
    fail "Activate opened $(($(client_windows) - before)) windows of the client, not one menu"
menu_open || {
    for w in $(xdotool search --onlyvisible --classname quorix); do xprop -id "$w" _NET_WM_WINDOW_TYPE; done
    fail "the menu is not typed a popup menu"
}
xdotool key Escape
wait_for 10 client_windows_are "$before" || fail "Escape did not close the client's menu"

# A second start, where the host shows the menu itself: the running client says that it runs.
second=$(env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$BUILD/bin/quorix" 2>/dev/null) ||
    fail "the second start failed"
[ "$second" = "Quorix is already running" ] || fail "the second start printed: $second"
wait_for 10 grep -q 'Quorix 已在运行' "$OUT/notifications.jsonl" || fail "a second start showed nothing"
[ "$(client_windows)" = "$before" ] || fail "a second start opened a window of the client"
client_alive || fail "the client ended"
echo "PASS: StatusNotifierItem registered after a late host and its restart; a second start answered with a notification; menu of $devices devices; $(cat "$OUT/layout_time.txt"); ids stable at $after"
