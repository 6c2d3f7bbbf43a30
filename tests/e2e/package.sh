# The package a Linux user installs: built with CPack, unpacked into a root of its own, checked
# (layout, dependencies, desktop file, AppStream metainfo), and the client run from that copy.
source "$(dirname "$0")/harness.sh"

cpack --config "$BUILD/CPackConfig.cmake" -B "$TMP/pkg" >"$OUT/cpack.log" 2>&1 || fail "cpack failed"
deb=$(ls "$TMP"/pkg/*.deb)
dpkg-deb -x "$deb" "$TMP/root"
R="$TMP/root"
for f in opt/quorix/bin/quorix opt/quorix/bin/quorix-feed opt/quorix/lib/lib_quorix.so \
    opt/quorix/lib/libquorix_views.so opt/quorix/share/quorix/qrx opt/quorix/libexec/quorix-service \
    usr/share/polkit-1/actions/net.quorix.Quorix.policy \
    usr/share/applications/net.quorix.Quorix.desktop usr/share/metainfo/net.quorix.Quorix.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/net.quorix.Quorix.svg; do
    [ -e "$R/$f" ] || fail "the package lacks /$f"
done
[ "$(readlink "$R/usr/bin/quorix")" = /opt/quorix/bin/quorix ] || fail "no quorix command on PATH"
for dep in libqt6widgets6 libqt6quick6 libqt6network6; do
    dpkg-deb -f "$deb" Depends | grep -q "$dep" || fail "$dep not found by dpkg-shlibdeps"
done
# The polkit action (and the macOS bundle's Info.plist, which no build here makes) are well-formed;
# the action names the installed helper, which is executable and writable by root alone.
for xml in "$R/usr/share/polkit-1/actions/net.quorix.Quorix.policy" "$(dirname "$0")/../../packaging/macos/Info.plist.in"; do
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$xml" ||
        fail "$xml is not well-formed XML"
done
grep -q '>/opt/quorix/libexec/quorix-service<' "$R/usr/share/polkit-1/actions/net.quorix.Quorix.policy" ||
    fail "the polkit action does not name /opt/quorix/libexec/quorix-service"
contents=$(dpkg-deb -c "$deb")
grep -qE '^-rwxr-xr-x root/root .* \./opt/quorix/libexec/quorix-service$' <<<"$contents" ||
    fail "the service helper is not root's executable file"
desktop-file-validate "$R/usr/share/applications/net.quorix.Quorix.desktop" || fail "desktop file"
appstreamcli validate --no-net "$R/usr/share/metainfo/net.quorix.Quorix.metainfo.xml" >"$OUT/appstream.log" 2>&1 ||
    fail "metainfo: $(cat "$OUT/appstream.log")"

# Debian's checks: no errors (the bundle under /opt is overridden, and says why).
if command -v lintian >/dev/null; then
    lintian --fail-on error --tag-display-limit 0 "$deb" >"$OUT/lintian.log" 2>&1 ||
        fail "lintian: $(grep '^E:' "$OUT/lintian.log")"
fi

# The installed copy runs from its place (the command on PATH points at /opt/quorix, which this
# unpacked copy is not at).
"$SIM" login >/dev/null
start_daemon
start_desktop
CLIENT="$R/opt/quorix/bin/quorix" start_client
await_icon "no tray icon from the installed copy"
wait_for 20 icon_is white || fail "the installed copy does not show the device connected"
grep -q "appDir: $R/opt/quorix/bin" "$OUT/client.log" || fail "the installed copy does not run from /opt/quorix"
open_menu
screenshot installed_menu
xdotool key Escape
# Its views come from its own views library: 关于.
open_menu
xdotool key --delay 150 Down Down Down Down Down Down Down Down Return
wait_for 15 sh -c 'xdotool search --onlyvisible --name "^Quorix$" | grep -q .' || fail "关于 showed no window"
sleep 1
screenshot installed_about
client_alive || fail "the installed copy ended"

# The main flows once more, each on a desktop of its own, against the installed copy.
for flow in menu_flows window_views menu_commands; do
    CLIENT="$R/opt/quorix/bin/quorix" bash "$(dirname "$0")/$flow.sh" "$BUILD" "$OUT/installed-$flow" \
        >"$OUT/installed-$flow.log" 2>&1 || fail "$flow against the installed copy: $(tail -n3 "$OUT/installed-$flow.log")"
done
echo "PASS: $(basename "$deb") installs the bundle under /opt/quorix and runs its main flows"
