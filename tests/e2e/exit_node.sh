# The exit node and the engine's warnings through the real client, its menu over DBusMenu and the
# simulated engine: a device chosen as the exit node reaches the engine, which marks it in use,
# and the tooltip names it; 不使用 clears it; the local network switch goes through; a warning
# of the engine appears in the menu and the tooltip, and goes with it.
source "$(dirname "$0")/harness.sh"

"$SIM" login >/dev/null
"$SIM" peers 12 >/dev/null
start_client_with_sni_host
props() { "$HOST" props "$ITEM"; }
has_prop() { props | grep -qxF "$1"; }
layout() { "$HOST" layout "$ITEM" 2>/dev/null; }
wait_for 30 has_prop 'tooltip=Quorix: Running' || fail "tooltip: $(props | tr '\n' ' ')"
network='网络:demo@example.com' # the tooltip's line under the state: the network the device is in

# The one device of the twelve that can serve (the simulated engine's third), as the menu names
# it: '_' doubled for DBusMenu.
"$SIM" status >"$OUT/status.json"
IFS=$'\t' read -r id name label < <(/usr/bin/python3 - "$OUT/status.json" <<'PY'
import json, sys
exits = [p for p in json.load(open(sys.argv[1]))["Peer"].values() if p.get("ExitNodeOption")]
assert len(exits) == 1, f"{len(exits)} exit-capable devices"
p = exits[0]
print(p["ID"], p["HostName"], f'{p["HostName"]} [{p["TailscaleIPs"][0]}]'.replace("_", "__"), sep="\t")
PY
) || fail "no exit-capable device in the simulated network"
in_use() { "$SIM" status | /usr/bin/python3 -c '
import json, sys
print(" ".join(p["HostName"] for p in json.load(sys.stdin)["Peer"].values() if p.get("ExitNode")))'; }

layout >"$OUT/layout.txt"
grep -q ' 2 \[on\] 不使用$' "$OUT/layout.txt" || fail "不使用 is not checked: $(grep -A3 出口节点 "$OUT/layout.txt")"
grep -qF " 2 [off] $label" "$OUT/layout.txt" || fail "no entry '$label' under 出口节点"

"$HOST" click "$ITEM" 出口节点 "$label" || fail "the exit node entry could not be clicked"
wait_for 10 grep -qF "\"ExitNodeID\":\"$id\"" "$QUORIX_SIM_DIR/received-prefs.json" ||
    fail "the engine did not receive ExitNodeID $id: $(cat "$QUORIX_SIM_DIR/received-prefs.json")"
grep -qF '"ExitNodeIP":""' "$QUORIX_SIM_DIR/received-prefs.json" || fail "ExitNodeIP was not cleared"
wait_for 10 grep -qF "出口节点已设为 $name" "$OUT/notifications.jsonl" || fail "no notification of the exit node"
[ "$(in_use)" = "$name" ] || fail "the engine marks '$(in_use)' as the exit node"
wait_for 10 has_prop "tooltip_text=$network|出口节点:$name" || fail "the tooltip does not name the exit node: $(props | tr '\n' ' ')"
layout | grep -qF " 2 [on] $label" || fail "the menu does not check $label"

"$HOST" click "$ITEM" 出口节点 不使用 || fail "不使用 could not be clicked"
wait_for 10 grep -qF '"ExitNodeID":""' "$QUORIX_SIM_DIR/received-prefs.json" || fail "the exit node was not cleared"
wait_for 10 grep -q '已停止使用出口节点' "$OUT/notifications.jsonl" || fail "no notification of 不使用"
[ -z "$(in_use)" ] || fail "the engine still marks '$(in_use)' as the exit node"
wait_for 10 has_prop "tooltip_text=$network" || fail "the tooltip still names an exit node: $(props | tr '\n' ' ')"

"$HOST" click "$ITEM" 出口节点 允许访问本地网络 || fail "允许访问本地网络 could not be clicked"
wait_for 10 grep -qF '"ExitNodeAllowLANAccess":true' "$QUORIX_SIM_DIR/received-prefs.json" ||
    fail "the engine did not receive ExitNodeAllowLANAccess true"
wait_for 10 grep -q '已允许访问本地网络' "$OUT/notifications.jsonl" || fail "no notification of local network access"
layout | grep -q ' 2 \[on\] 允许访问本地网络$' || fail "the switch is not checked"

# A warning of the engine: read at the next opening of the menu, shown on its own line under the
# address and counted in the tooltip; gone with the next opening after the engine drops it.
"$SIM" health 'DNS 配置失败: 无法写入 /etc/resolv.conf' >/dev/null
"$HOST" show "$ITEM" >/dev/null
layout >"$OUT/warned.txt"
grep -q ' 1 网络警告$' "$OUT/warned.txt" || fail "no 网络警告 entry: $(head -5 "$OUT/warned.txt")"
grep -q ' 2 (disabled) DNS 配置失败: 无法写入 /etc/resolv.conf$' "$OUT/warned.txt" || fail "the warning is not shown"
wait_for 10 has_prop "tooltip_text=$network|网络警告:1" || fail "the tooltip does not count the warning: $(props | tr '\n' ' ')"
"$SIM" health >/dev/null
"$HOST" show "$ITEM" >/dev/null
! layout | grep -q '网络警告' || fail "the warning stayed after the engine dropped it"
wait_for 10 has_prop "tooltip_text=$network" || fail "the tooltip still counts warnings"
client_alive || fail "the client ended"
echo "PASS: exit node $name chosen, marked by the engine and named in the tooltip; 不使用; local network access; a warning shown and gone"
