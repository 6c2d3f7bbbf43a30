# The StatusNotifierItem path: a watcher and host of the tests' own on the private bus, the menu
# read and clicked over DBusMenu at 5,000 devices, as most Linux panels do it.
source "$(dirname "$0")/harness.sh"

"$SIM" login >/dev/null
"$SIM" peers 5000 >/dev/null
start_daemon
start_desktop
HOST="$BUILD/tests/sni_host"
"$HOST" watch "$OUT/items.txt" >"$OUT/sni_host.log" 2>&1 &
PIDS+=($!)
wait_for 10 dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered ||
    fail "the watcher did not start"
start_client
wait_for 60 test -s "$OUT/items.txt" || fail "the client registered no StatusNotifierItem"
ITEM=$(tail -n1 "$OUT/items.txt")

wait_for 30 sh -c "'$HOST' props '$ITEM' | grep -qx 'tooltip=Quorix: Running'" ||
    fail "tooltip: $("$HOST" props "$ITEM" | tr '\n' ' ')"
"$HOST" props "$ITEM" | grep -qx 'icon=yes' || fail "the item has no icon"

"$HOST" layout "$ITEM" >"$OUT/layout.txt" 2>"$OUT/layout_time.txt" || fail "no menu over DBusMenu"
grep -q ' 设备在线$' "$OUT/layout.txt" || fail "no 设备在线 in the menu"
grep -q ' 100.64.0.1$' "$OUT/layout.txt" || fail "no address in the menu"
grep -q '\[on\] 高级DNS(已启用)$' "$OUT/layout.txt" || fail "DNS entry: $(grep DNS "$OUT/layout.txt")"
# What goes out for "my_host & co": '_' doubled, the '&' behind a mnemonic marker; panels show
# both as written.
grep -q ' my__host _& co-' "$OUT/layout.txt" || fail "host names with _ and & are not escaped for DBusMenu"
devices=$(grep -c ' 2 .*\] (.*) \[' "$OUT/layout.txt")
[ "$devices" -gt 4000 ] || fail "only $devices device entries"

"$HOST" click "$ITEM" 设置 '高级DNS(已启用)' || fail "the DNS entry could not be clicked"
wait_for 10 grep -q '"CorpDNS":false' "$QUORIX_SIM_DIR/received-prefs.json" || fail "the engine did not receive CorpDNS false"
wait_for 10 grep -q '已禁用DNS' "$OUT/notifications.jsonl" || fail "no notification 已禁用DNS"
"$HOST" layout "$ITEM" 2>/dev/null | grep -q '\[off\] 高级DNS(已禁用)$' || fail "the menu does not show DNS off"

# Twenty refreshes of 5,000 devices: no new menu items, and a click still reaches its entry.
max_id() { "$HOST" layout "$ITEM" 2>/dev/null | awk '$1 > m {m = $1} END {print m}'; }
before=$(max_id)
for _ in $(seq 20); do "$HOST" layout "$ITEM" >/dev/null 2>&1; done
after=$(max_id)
[ "$before" = "$after" ] || fail "item ids grew from $before to $after over 20 refreshes"
entry=$(awk '$2 == 2 && $3 !~ /^\(disabled\)/ && /\] \(.*\) \[/ {sub(/^[0-9]+ 2 (\[on\] )?/, ""); print; exit}' "$OUT/layout.txt")
"$HOST" click "$ITEM" 我的设备 "$entry" || fail "the device entry '$entry' could not be clicked"
wait_for 10 grep -q 'IP 地址已经复制到剪贴板' "$OUT/notifications.jsonl" || fail "the device click did not copy"
client_alive || fail "the client ended"
echo "PASS: StatusNotifierItem menu of $devices devices; $(cat "$OUT/layout_time.txt"); ids stable at $after"
