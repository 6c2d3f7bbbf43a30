# The main flows under a real panel: xfce4-panel's status tray, which shows the client's
# StatusNotifierItem and opens its menu over DBusMenu as a GTK menu of its own. The icon's
# colour follows the state; the menu that opens is the current one after a switch and after 20
# refreshes at 5,000 devices; a click runs the entry clicked.
source "$(dirname "$0")/harness.sh"

command -v xfce4-panel >/dev/null || fail "xfce4-panel is not installed (scripts/bootstrap installs it)"
XFCONFD=$(ls /usr/lib/*/xfce4/xfconf/xfconfd 2>/dev/null | head -n1)
[ -x "$XFCONFD" ] || fail "xfconfd is not installed"

"$SIM" peers 5000 >/dev/null # logged out, in a network of 5,000 others once logged in
start_daemon
start_display
# What passes between the panel and the client's menu, to tell when the panel has read it all.
dbus-monitor --session "interface=com.canonical.dbusmenu" >"$OUT/menu_traffic.txt" 2>&1 &
PIDS+=($!)

# A panel across the top with the status tray alone; GTK starts nothing else on the bus.
export XDG_CONFIG_HOME="$HOME/.config" NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cat >"$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="true"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="icon-size" type="uint" value="24"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
XML
# The client first, the panel 5 s later, as at a login where the panel comes up after the
# client's launch at login: the icon appears within seconds of the panel.
start_client QT_LOGGING_RULES="quorix.*=true"
sleep 5
client_alive || fail "the client ended while no tray was there"
"$XFCONFD" >"$OUT/xfconfd.log" 2>&1 &
PIDS+=($!)
xfce4-panel --disable-wm-check >"$OUT/panel.log" 2>&1 &
PIDS+=($!)
wait_for 30 sni_host_registered ||
    fail "the panel's status tray did not register as a StatusNotifierItem host"
wait_for 10 item_registered ||
    fail "the client's StatusNotifierItem did not register within 10 s of the panel"
SERVICE=$(watcher RegisteredStatusNotifierItems | sed -n 's/.*string "\([^/"]*\)\/.*/\1/p' | head -n1)

# The icon is the status tray's first: the panel's top-left corner. It is clicked where the
# panel drew it.
ICON_AREA="40 32 0 0"
wait_for 20 icon_is red || fail "the panel does not show the red icon for a device out of the network"
read -r _ ICON_X ICON_Y < <(colour_pixels "$OUT/icon_red.png" $ICON_AREA 217 48 37)

# How much of a screen area (W H X Y) is the bare (black) root.
black_pixels() {
    import -display "$DISPLAY" -window root -crop "$1x$2+$3+$4" +repage -depth 8 txt:- | grep -c '#000000'
}
drawn() { [ "$(black_pixels "$@")" -lt $(($1 * $2 / 2)) ]; }
bare() { [ "$(black_pixels "$@")" -ge $(($1 * $2 * 9 / 10)) ]; }

# The panel and the client are done with the menu: nothing passed between them for a second.
# (The opening is a press: the client refreshes, and the panel reads what changed, 5,000 devices'
# worth at times; keys typed meanwhile land in a menu being rebuilt.)
menu_settled() {
    local before
    before=$(stat -c %s "$OUT/menu_traffic.txt")
    sleep 1
    [ "$(stat -c %s "$OUT/menu_traffic.txt")" = "$before" ]
}

# The panel's own menu, from the client's DBusMenu: a right click once the last menu (and the
# icon's tooltip) has gone, up once drawn under the panel and settled.
panel_menu() {
    # Away from the icon, whose tooltip (the state and the network) the panel shows there too.
    xdotool mousemove 600 400
    wait_for 10 bare 120 60 4 40 || fail "the last menu did not close"
    xdotool mousemove "$ICON_X" "$ICON_Y" click 3
    wait_for 10 drawn 120 60 4 40 || fail "the panel opened no menu"
    local deadline=$((SECONDS + 30))
    until menu_settled; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the panel and the client did not settle on the menu"
    done
}

"$SIM" login >/dev/null
panel_menu # the press refreshes: the device is in the network now
xdotool key Escape
wait_for 20 icon_is white || fail "the panel's icon did not turn white for a device in the network"
"$BUILD/tests/sni_host" props "$SERVICE" | grep -q 'Quorix: Running' || fail "the tooltip is not 'Quorix: Running'"

# 设置 → 高级DNS, picked by its label: the keys are counted from the client's DBusMenu, which
# the panel's menu is drawn from.
dns_entry() { # screenshot, label of the DNS entry
    panel_menu
    local keys
    keys=$("$BUILD/tests/sni_host" keys "$SERVICE" 设置 "$2") || fail "no entry 设置 → $2"
    xdotool key --delay 200 ${keys% *}
    # The way to 设置 passes over 我的设备: the panel builds that submenu of 5,000 entries as the
    # selection passes (16 to 34 s of the panel's own work on this machine), then goes on.
    wait_for 60 drawn 100 40 210 300 || fail "设置 opened no submenu" # beside 设置, the 12th entry
    sleep 0.3
    screenshot "$1"
    xdotool key ${keys##* }
}
dns_entry menu_dns_on "高级DNS(已启用)"
wait_for 10 grep -q '"CorpDNS":false' "$QUORIX_SIM_DIR/received-prefs.json" || fail "the engine did not receive CorpDNS false"
wait_for 10 grep -q '已禁用DNS' "$OUT/notifications.jsonl" || fail "no 已禁用DNS"
# The menu that opens now is the switched one: the same entry switches DNS back on.
dns_entry menu_dns_off "高级DNS(已禁用)"
wait_for 10 grep -q '"CorpDNS":true' "$QUORIX_SIM_DIR/received-prefs.json" || fail "the engine did not receive CorpDNS true"
wait_for 10 grep -q '已启用DNS' "$OUT/notifications.jsonl" || fail "no 已启用DNS"

# Twenty presses at 5,000 devices, each a refresh and a fresh menu; then a click still reaches
# the entry clicked.
for _ in $(seq 20); do
    panel_menu
    xdotool key Escape
done
client_alive || fail "the client ended during the refreshes"
dns_entry menu_after_refreshes "高级DNS(已启用)"
wait_for 20 sh -c "[ \$(grep -c '已禁用DNS' '$OUT/notifications.jsonl') -ge 2 ]" ||
    fail "after 20 refreshes the click did not switch DNS off"
grep -q '"CorpDNS":false' "$QUORIX_SIM_DIR/received-prefs.json" || fail "the engine did not receive CorpDNS false"

# 我的设备 holds the other devices (a screenshot to look at).
panel_menu
keys=$("$BUILD/tests/sni_host" keys "$SERVICE" 我的设备 "$(first_online_device)") || fail "no device in 我的设备"
xdotool key --delay 200 ${keys%% Right*} Right
wait_for 60 drawn 120 200 180 300 || fail "我的设备 opened no submenu" # 5,000 entries, as above
sleep 0.3
screenshot menu_devices
xdotool key Escape Escape
client_alive || fail "the client ended"
echo "PASS: xfce4-panel shows the icon red then white, and its menus switch DNS off, on and off again"
