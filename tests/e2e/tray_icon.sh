# The client starts into the tray, with no window of its own. The background service is not
# installed here: the icon turns red and the menu offers the installation.
source "$(dirname "$0")/harness.sh"

start_desktop
start_client
await_icon "no tray icon of the client appeared in the tray host"
client_alive || fail "the client ended at start-up"

# Nothing but the embedded icon may be visible: no window, no task-bar entry.
toplevel=$(windows_by_parent toplevel --onlyvisible --classname quorix)
[ -z "$toplevel" ] || fail "the client shows a top-level window ($toplevel)"

wait_for 20 icon_is red || fail "the icon did not turn red with the service missing"
xdotool mousemove --window "$ICON" 11 15
sleep 1.5
screenshot tray_hover

xdotool mousemove --window "$ICON" 11 15 click 1
wait_for 10 menu_open || fail "a click on the icon opened no menu"
client_alive || fail "the client ended after a click on its icon"
screenshot install_menu
xdotool key Escape
echo "PASS: red tray icon with the service missing; install menu in install_menu.png"
