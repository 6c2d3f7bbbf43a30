# The tray on a Wayland session: sway (headless, at scale 2) with waybar's tray started 5 s after
# the client. The item appears; a left click and a second start show no window of ours; the first
# menu after the engine changes state shows the new state; the icon is drawn from its 2x pixmap.
# sway refuses root: the session, its bus and the client run as an unprivileged user, from a copy
# of the bundle that user can read, in a working directory of its own (the checkout may sit under
# a directory only its owner can enter); what that user writes is copied back.
source "$(dirname "$0")/harness.sh"

for tool in sway waybar grim setpriv swaymsg wl-paste; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/bootstrap installs it)"
done
USER_ID=65534
AS="setpriv --reuid=$USER_ID --regid=$USER_ID --clear-groups"
as_user() { $AS "$@"; }

B="$TMP/bundle"
mkdir -p "$B/bin" "$B/lib" "$B/share/quorix" "$B/tests"
cp "$BUILD/bin/quorix" "$BUILD/bin/quorix-sim" "$B/bin/"
cp "$BUILD/lib/lib_quorix.so" "$BUILD/lib/libquorix_views.so" "$B/lib/"
cp "$BUILD/share/quorix/qrx" "$BUILD/share/quorix/quorixd" "$B/share/quorix/"
cp "$BUILD/tests/sni_host" "$B/tests/"
mkdir -p "$TMP/out"
chown -R $USER_ID "$TMP"
chmod 755 "$TMP"
cd "$TMP"
SIM="$AS $B/bin/quorix-sim"
HOST="$AS $B/tests/sni_host"

# The user's session bus.
start_session_bus $AS
export DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS

# sway, headless, one output at scale 2.
printf 'output HEADLESS-1 resolution 1280x800 scale 2\nxwayland disable\n' >"$TMP/sway.conf"
unset SWAYSOCK WAYLAND_DISPLAY DISPLAY
# (Started through $AS itself, not a function: the PID kept is then the program's own.)
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman $AS sway -c "$TMP/sway.conf" \
    >"$OUT/sway.log" 2>&1 &
PIDS+=($!)
wait_for 20 test -S "$XDG_RUNTIME_DIR/wayland-1" || fail "sway did not start"
export WAYLAND_DISPLAY=wayland-1
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -n1)
export SWAYSOCK
# The windows of the session, one app_id or name a line.
windows() { as_user swaymsg -t get_tree | grep -oE '"(app_id|name)": "[^"]*"' | grep -viE '"name": "(root|HEADLESS-1|__i3.*|[0-9]+)"' || true; }

$SIM login >/dev/null
$SIM peers 12 >/dev/null
as_user "$B/share/quorix/qrx" install || fail "the stand-in daemon did not start"

$AS env QT_QPA_PLATFORM=wayland QT_LOGGING_RULES="quorix.tray.linux=true" ASAN_OPTIONS=detect_leaks=0 \
    "$B/bin/quorix" >"$OUT/client.log" 2>&1 &
CLIENT_PID=$!
PIDS+=("$CLIENT_PID")
sleep 5
client_alive || fail "the client ended with no tray there"

printf '{"layer": "top", "height": 30, "modules-right": ["tray"], "tray": {"icon-size": 22}}\n' >"$TMP/waybar.json"
$AS waybar -c "$TMP/waybar.json" >"$OUT/waybar.log" 2>&1 &
PIDS+=($!)
wait_for 15 item_registered || fail "no StatusNotifierItem registered within 15 s of waybar"
ITEM=$(watcher RegisteredStatusNotifierItems | sed -n 's/.*string "\([^/"]*\)\/.*/\1/p' | head -n1)
wait_for 20 sh -c "$HOST props '$ITEM' | grep -qx 'tooltip=Quorix: Running'" || fail "the item does not show the device running"

# A left click and a second start: presses, and no window of ours.
before=$(windows)
[ "$($HOST activate "$ITEM")" = org.freedesktop.DBus.Error.UnknownMethod ] || fail "Activate did not fail as a menu-only item's does"
as_user env QT_QPA_PLATFORM=wayland ASAN_OPTIONS=detect_leaks=0 "$B/bin/quorix" >"$OUT/second.log" 2>&1 ||
    fail "the second start failed: $(cat "$OUT/second.log")"
sleep 2
[ "$(windows)" = "$before" ] || fail "a window appeared: $(windows)"
! grep -q 'systemTrayWindowChanged' "$OUT/client.log" || fail "Qt's X11 tray code ran on Wayland"

# The address entry copies: its click happens in the panel, not in a surface of the client's, and
# the address reaches the clipboard all the same (Qt's own clipboard would be refused there).
ADDRESS=$($HOST layout "$ITEM" 2>/dev/null | sed -n 's/^[0-9]* 1 \([0-9.]*\)$/\1/p' | head -n1)
[[ $ADDRESS =~ ^[0-9.]+$ ]] || fail "no address entry in the menu: $ADDRESS"
$HOST click "$ITEM" "$ADDRESS" || fail "the address entry could not be clicked"
pasted() { [ "$(as_user timeout 5 wl-paste --no-newline 2>/dev/null)" = "$ADDRESS" ]; }
wait_for 10 pasted || fail "the clipboard holds '$(as_user timeout 5 wl-paste --no-newline 2>&1)', not $ADDRESS"
! grep -q 'Rejecting set_selection' "$OUT/sway.log" || fail "sway rejected a selection of the client's"

# The engine changes state: the next opening says so, and the menu read then shows it.
$SIM state NeedsLogin >/dev/null
$HOST show "$ITEM" | grep -qx 'needUpdate=true' || fail "AboutToShow does not say that the menu changed"
$HOST layout "$ITEM" >"$OUT/layout.txt" 2>/dev/null
grep -q '^[0-9]* 1 设备离线(需要登录)$' "$OUT/layout.txt" || fail "the first menu after the change is stale: $(head -n3 "$OUT/layout.txt")"
grep -q ' (disabled) IP 地址(需要登录)$' "$OUT/layout.txt" || fail "the address entry is not greyed out"

# At scale 2 the icon (red now) is drawn from its 44-pixel form: solid red inside, hard edges.
wait_for 10 sh -c "$HOST props '$ITEM' | grep -qx 'tooltip=Quorix: 需要加入网络'" || fail "the tooltip did not follow"
sleep 1
as_user grim "$TMP/out/wayland.png" || fail "grim failed"
cp "$TMP/out/wayland.png" "$OUT/"
read -r solid edge < <(convert "$OUT/wayland.png" -crop 84x60+1196+0 +repage -depth 8 txt:- | awk 'NR > 1 {
    sub(/^[^(]*\(/, ""); split($0, c, /[,)]/)
    if (c[1] > 150 && c[2] < 110 && c[3] < 110) { if (c[1] > 200 && c[2] < 70) s++; else e++ } }
    END { print s + 0, e + 0 }')
[ "$solid" -ge 300 ] || fail "no red icon in the bar ($solid solid pixels)"
# (Measured here: 2 % from the 44-pixel form; 66 % for the 22-pixel one scaled up smoothly, 16 %
# scaled up blocky.)
[ $((edge * 100 / solid)) -le 10 ] || fail "the icon is soft at scale 2: $edge blended edge pixels to $solid solid ones"
client_alive || fail "the client ended"
echo "PASS: Wayland (sway + waybar started later): item registered, no window on a click or a second start, an address copied from the menu, the first menu after a change current, the icon sharp at scale 2 ($solid solid, $edge edge pixels)"
