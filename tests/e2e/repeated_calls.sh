# Callers on the bus that repeat themselves, and engine text that would turn the menu around,
# through the real client on a private bus with the tests' StatusNotifierItem host: one
# EventGroup listing an entry fifty times clicks it once; a burst of Activate calls, or of second
# starts, is one press (one read of the engine, one menu or notification), and Plasma's shell
# is told by its owner; a greyed submenu's entries do nothing; device names lose the controls
# that would reorder the text after them.
source "$(dirname "$0")/harness.sh"

CALLER="/usr/bin/python3 $E2E_DIR/bus_caller.py"
"$SIM" login >/dev/null
"$SIM" peers 12 >/dev/null
"$SIM" name 1 $'kitchen\u202e]9.0.46.001[' >/dev/null
"$SIM" name 2 $'\u05e9\u05dc\u05d5\u05dd' >/dev/null # Hebrew: right to left
start_client_with_sni_host
SERVICE=${ITEM%% *} # the item's connection, where its menu is too
wait_for 30 sh -c "'$HOST' props '$ITEM' | grep -qx 'tooltip=Quorix: Running'" || fail "the client did not come up"
calls() { grep -cx "$1" "$QUORIX_SIM_DIR/calls.log" || true; }
titled() { notification_titles | grep -cx "$1" || true; }
read_menu() { "$HOST" read "$ITEM" 2>/dev/null; }
menu_shows() { grep -qF "$1" <<<"$(read_menu)"; }
id_of() { read_menu | awk -v label="$1" '{id = $1; sub(/^[0-9]+ [0-9]+ (\(disabled\) )?(\[(on|off)\] )?/, "")} $0 == label {print id; exit}'; }

# Names: the override is gone (the fake address reads as typed, after the name), the Hebrew name
# is isolated from the address after it.
"$HOST" layout "$ITEM" >"$OUT/layout.txt" 2>/dev/null || fail "no menu"
! grep -q $'\u202e' "$OUT/layout.txt" || fail "a bidirectional override reached the menu"
grep -q ' kitchen\]9\.0\.46\.001\[ \[100\.' "$OUT/layout.txt" || fail "the name with an override: $(grep kitchen "$OUT/layout.txt")"
grep -q $' \u2068\u05e9\u05dc\u05d5\u05dd\u2069 \\[100\\.' "$OUT/layout.txt" ||
    fail "the right-to-left name is not isolated: $(grep $'\u05e9' "$OUT/layout.txt")"

# One EventGroup, the DNS switch listed 51 times: one switch, one notification.
dns=$(id_of '高级DNS(已启用)')
[ -n "$dns" ] || fail "no DNS entry in: $(grep DNS "$OUT/layout.txt")"
$CALLER eventgroup "$SERVICE" "$dns" 51 >"$OUT/eventgroup.txt" || fail "EventGroup failed"
wait_for 10 grep -q '已禁用DNS' "$OUT/notifications.jsonl" || fail "no notification 已禁用DNS"
wait_for 10 menu_shows '高级DNS(已禁用)' || fail "the switch is not shown off"
sleep 1 # further clicks would have come by now
[ "$(calls StartPrefs)" = 1 ] || fail "$(calls StartPrefs) StartPrefs for one EventGroup"
[ "$(titled 已禁用DNS)" = 1 ] && [ "$(titled 已启用DNS)" = 0 ] ||
    fail "notifications for one EventGroup: $(notification_titles | tr '\n' ' ')"
grep -q '"CorpDNS":false' "$QUORIX_SIM_DIR/received-prefs.json" || fail "the engine did not receive CorpDNS false"

# 200 Activate calls at once: one press (one read of the prefs), one menu; once it is closed, it
# stays closed.
reads=$(calls GetPrefs)
$CALLER activate "$SERVICE" 200 >"$OUT/activate.txt" || fail "Activate failed"
grep -qx 'answered=200 failed=0' "$OUT/activate.txt" || fail "Activate: $(cat "$OUT/activate.txt")"
wait_for 10 menu_open || fail "no menu after the burst of Activate calls"
sleep 1
[ "$(calls GetPrefs)" = $((reads + 1)) ] || fail "$(($(calls GetPrefs) - reads)) presses for one burst of Activate"
screenshot activated >/dev/null
xdotool key Escape
wait_for 10 menu_closed || fail "the menu did not close"
sleep 2
menu_closed || fail "the menu came back by itself"
[ "$(calls GetPrefs)" = $((reads + 1)) ] || fail "the engine was read after the menu closed"

# Plasma's shell, known by its owner: its Activate fails (it opens the menu itself), no press.
reads=$(calls GetPrefs)
[ "$($CALLER activate-as org.kde.plasmashell "$SERVICE")" = org.freedesktop.DBus.Error.UnknownMethod ] ||
    fail "Plasma's Activate was taken"
[ "$(calls GetPrefs)" = "$reads" ] || fail "Plasma's Activate read the engine"

# 100 second starts at once: one press, and (a host shows the menu itself) one notification.
reads=$(calls GetPrefs)
$CALLER second-start 100 >"$OUT/second_start.txt" || fail "second starts failed"
wait_for 10 grep -q 'Quorix 已在运行' "$OUT/notifications.jsonl" || fail "no notification of the second start"
sleep 1
[ "$(titled 'Quorix 已在运行,请点击系统托盘中的图标')" = 1 ] || fail "$(titled 'Quorix 已在运行,请点击系统托盘中的图标') notifications for one burst of second starts"
[ "$(calls GetPrefs)" = $((reads + 1)) ] || fail "$(($(calls GetPrefs) - reads)) presses for one burst of second starts"

# The engine stopped: 出口节点 greyed, and everything under it with it, in the export and when
# clicked by any caller.
"$SIM" state Stopped >/dev/null
"$HOST" layout "$ITEM" >"$OUT/stopped.txt" 2>/dev/null || fail "no menu"
grep -q ' 1 (disabled) 出口节点$' "$OUT/stopped.txt" || fail "出口节点 is not greyed: $(grep 出口节点 "$OUT/stopped.txt")"
lan=$(awk '/允许访问本地网络$/ {print $1}' "$OUT/stopped.txt")
grep -q "^$lan 2 (disabled) " "$OUT/stopped.txt" || fail "允许访问本地网络 is exported as usable: $(grep 允许访问本地网络 "$OUT/stopped.txt")"
sent=$(calls StartPrefs)
$CALLER click "$SERVICE" "$lan" >/dev/null || fail "the click was refused"
sleep 1
[ "$(calls StartPrefs)" = "$sent" ] || fail "a click under the greyed 出口节点 reached the engine"

client_alive || fail "the client ended"
echo "PASS: repeated callers, greyed submenus and names that reorder text"
