# The package a Linux user installs: built with CPack, unpacked into a root of its own, checked
# (layout, dependencies, desktop file, AppStream metainfo), and the client run from that copy.
source "$(dirname "$0")/harness.sh"

cpack --config "$BUILD/CPackConfig.cmake" -B "$TMP/pkg" >"$OUT/cpack.log" 2>&1 || fail "cpack failed"
deb=$(ls "$TMP"/pkg/*.deb)
dpkg-deb -x "$deb" "$TMP/root"
R="$TMP/root"
for f in opt/quorix/bin/quorix opt/quorix/bin/quorix-feed opt/quorix/lib/lib_quorix.so \
    opt/quorix/lib/libquorix_views.so opt/quorix/share/quorix/qrx \
    usr/share/applications/net.quorix.Quorix.desktop usr/share/metainfo/net.quorix.Quorix.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/net.quorix.Quorix.svg; do
    [ -e "$R/$f" ] || fail "the package lacks /$f"
done
[ "$(readlink "$R/usr/bin/quorix")" = ../../opt/quorix/bin/quorix ] || fail "no quorix command on PATH"
for dep in libqt6widgets6 libqt6quick6 libqt6network6; do
    dpkg-deb -f "$deb" Depends | grep -q "$dep" || fail "$dep not found by dpkg-shlibdeps"
done
desktop-file-validate "$R/usr/share/applications/net.quorix.Quorix.desktop" || fail "desktop file"
appstreamcli validate --no-net "$R/usr/share/metainfo/net.quorix.Quorix.metainfo.xml" >"$OUT/appstream.log" 2>&1 ||
    fail "metainfo: $(cat "$OUT/appstream.log")"

# The installed copy runs: through the command on PATH, as a user starts it.
"$SIM" login >/dev/null
start_daemon
start_desktop
CLIENT="$R/usr/bin/quorix" start_client
wait_for 60 find_tray_icon || fail "no tray icon from the installed copy"
ICON=$(find_tray_icon)
wait_for 20 icon_is white || fail "the installed copy does not show the device connected"
grep -q "appDir: $R/opt/quorix/bin" "$OUT/client.log" || fail "the installed copy does not run from /opt/quorix"
open_menu
screenshot installed_menu
xdotool key Escape
client_alive || fail "the installed copy ended"
echo "PASS: $(basename "$deb") installs the bundle under /opt/quorix and runs"
