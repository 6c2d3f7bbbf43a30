# Finding a device among 5,000: 我的设备 → 查找设备... opens the devices view with the focus in its
# search; part of a name typed and Enter copy that device's address (clipboard and notification),
# Shift+Enter its DNS name;
# the rows are heard over AT-SPI with name, address and state, Down gives the next row the focus,
# and one is pressed by that name; Escape clears the search, then closes the window.
source "$(dirname "$0")/harness.sh"

ACCESSIBLE=1
start_connected_client 5000

# Two online devices that a part of their name finds alone (no other name, OS or address has it).
"$SIM" status >"$OUT/status.json"
read -r -a picked < <(/usr/bin/python3 - "$OUT/status.json" <<'PY'
import json, sys
peers = [p for p in json.load(open(sys.argv[1]))["Peer"].values() if p.get("TailscaleIPs")]
def hits(part):
    part = part.lower()
    return sum(part in (p.get("HostName") or "").lower() or part in (p.get("OS") or "").lower()
               or p["TailscaleIPs"][0].startswith(part) for p in peers)
found = [p for p in peers if p.get("Online") and (p.get("HostName") or "").isascii()
         and " " not in p["HostName"] and hits(p["HostName"][1:]) == 1]
print(" ".join(f'{p["HostName"]} {p["TailscaleIPs"][0]} {p.get("OS")} {p["DNSName"].rstrip(".")}'
               for p in found[-2:]))
PY
)
[ "${#picked[@]}" = 8 ] || fail "no two devices that a part of their name finds alone"
name=${picked[0]} address=${picked[1]} os=${picked[2]} dns_name=${picked[3]}
other=${picked[4]} other_address=${picked[5]}

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
SEARCH="text|查找设备"
# The search's text, as a screen reader reads it.
search_text() { $ATSPI text Quorix 查找设备 2>/dev/null; }
search_is() { [ "$(search_text)" = "$1" ]; }

menu_pick 我的设备 查找设备...
wait_for 15 window_shown || fail "查找设备... showed no window"
WIN=$(tray_window)
xdotool windowfocus --sync "$WIN"
# The focus is in the search: typing goes there without a click.
wait_for 10 focus_is "$SEARCH" || fail "the search has no focus at open: $($ATSPI focused Quorix)"
screenshot devices_view
xdotool type --delay 60 "${name:1}"
wait_for 10 rows_are 1 || fail "'${name:1}' shows $(rows_heard | grep -c .) rows: $(rows_heard | head -n5)"
screenshot devices_found
xdotool key Return
wait_for 10 clipboard_is "$address" ||
    fail "Enter copied '$(clipboard)', not $name's address $address"
wait_for 10 grep -q 'IP 地址已经复制到剪贴板' "$OUT/notifications.jsonl" || fail "no notification of the copied address"
xdotool key shift+Return
wait_for 10 clipboard_is "$dns_name" || fail "Shift+Enter copied '$(clipboard)', not $name's DNS name $dns_name"
wait_for 10 grep -q 'DNS 名称已经复制到剪贴板' "$OUT/notifications.jsonl" || fail "no notification of the copied DNS name"

# The same through a screen reader: the list, its one row heard with name, address and state.
$ATSPI tree Quorix >"$OUT/found.txt" || fail "no accessibility tree"
grep -q '|list|设备列表|' "$OUT/found.txt" || fail "no list named 设备列表: $(cat "$OUT/found.txt")"
rows=$(awk -F'|' '$2 == "list item"' "$OUT/found.txt")
[ "$(grep -c . <<<"$rows")" = 1 ] || fail "the search shows $(grep -c . <<<"$rows") rows: $rows"
grep -qF "|$name, $address, $os, 在线, " <<<"$rows" || fail "the row is heard as: $rows"
grep -qF '|查找设备|' "$OUT/found.txt" || fail "the search field is not named"

# Escape clears the search: every device is back, the window stays.
xdotool key Escape
wait_for 10 search_is "" || fail "Escape did not clear the search: '$(search_text)'"
wait_for 10 sh -c "[ \$($ATSPI tree Quorix | awk -F'|' '\$2 == \"list item\"' | wc -l) -gt 1 ]" ||
    fail "Escape brought no device back"
window_shown || fail "the first Escape closed the window"
# Down moves the selection and the focus to the next row, which a screen reader then says.
xdotool key Down
row_focused() { [[ "$($ATSPI focused Quorix 2>/dev/null)" == "list item|"*", 100.64."*", "* ]]; }
wait_for 10 row_focused || fail "after Down the focus is on '$($ATSPI focused Quorix)', not a row"

# Another device, found and pressed by the name a screen reader hears; typed on a row, the text
# goes to the search.
xdotool type --delay 60 "${other:1}"
other_heard() { [[ "$(rows_heard)" == "$other, $other_address, "* ]]; }
wait_for 10 other_heard || fail "the other device is heard as '$(rows_heard | head -n5)'"
spoken=$(rows_heard)
$ATSPI press Quorix "$spoken" || fail "the row cannot be pressed over AT-SPI"
wait_for 10 clipboard_is "$other_address" ||
    fail "pressing the row copied '$(clipboard)', not $other_address"

# Escape twice: the search, then the window.
xdotool key Escape
wait_for 10 search_is "" || fail "Escape did not clear the search"
xdotool key Escape
wait_for 10 window_gone || fail "Escape did not close the window"

# A name another member chose: a look-alike K (U+212A, which the search folds to k as it folds K),
# a line break that must not start a row of its own, and an emoji with a skin tone (U+1F44D
# U+1F3FD) that Backspace on a row takes away whole.
read -r index odd_address < <(/usr/bin/python3 - "$OUT/status.json" <<'PY'
import json, sys
peers = list(json.load(open(sys.argv[1]))["Peer"].values())
i, p = next((i, p) for i, p in enumerate(peers, 1) if p.get("Online") and p.get("TailscaleIPs"))
print(i, p["TailscaleIPs"][0])
PY
)
"$SIM" name "$index" $'\xe2\x84\xaaitchen\ncorner \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd' >/dev/null
menu_pick 我的设备 查找设备... # the press reads the engine again
wait_for 15 window_shown || fail "查找设备... showed no window the second time"
xdotool windowfocus --sync "$(tray_window)"
wait_for 10 focus_is "$SEARCH" || fail "the search has no focus at the second open"
xdotool type --delay 60 "kitchen "
xdotool type --delay 60 $'\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd'
wait_for 10 search_is $'kitchen \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd' || fail "the search reads '$(search_text)'"
wait_for 10 rows_are 1 || fail "'kitchen' and the emoji do not find the device alone: $(rows_heard)"
[[ "$(rows_heard)" == $'\xe2\x84\xaaitchen corner \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd, '"$odd_address, "* ]] ||
    fail "the device is not heard on one line: $(rows_heard)"
screenshot devices_odd_name
xdotool key Down
wait_for 10 row_focused || fail "Down did not reach the row"
# Backspace on a row edits the search: the emoji goes whole, with its skin tone.
xdotool key BackSpace
wait_for 10 search_is "kitchen " || fail "Backspace on the row left the search '$(search_text)'"
rows_are 1 || fail "'kitchen ' shows $(rows_heard | grep -c .) rows: $(rows_heard)"
xdotool key Escape
wait_for 10 search_is "" || fail "Escape did not clear the search"
xdotool key Escape
wait_for 10 window_gone || fail "Escape did not close the window"
client_alive || fail "the client ended"
echo "PASS: $name found by '${name:1}' among 5,000 and copied; rows heard and pressed over AT-SPI; Escape clears, then closes; a name with a look-alike K, a line break and an emoji found, heard on one line, and Backspace on a row takes the emoji away whole"
