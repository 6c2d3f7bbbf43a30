# The client starts into the tray: a blue icon, embedded in the tray host, no window of its own.
source "$(dirname "$0")/harness.sh"

start_desktop
start_client
wait_for 60 find_tray_icon || fail "no tray icon of the client appeared in the tray host"
ICON=$(find_tray_icon)
client_alive || fail "the client ended at start-up"

# Nothing but the embedded icon may be visible: no window, no task-bar entry.
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
for w in $(xdotool search --onlyvisible --classname quorix); do
    parent=$(xwininfo -id "$w" -tree | awk '/Parent window id:/ {print $4}')
    [ $((parent)) -ne $((root)) ] || fail "the client shows a top-level window ($w)"
done

eval "$(xdotool getwindowgeometry --shell "$ICON")"
xdotool mousemove --window "$ICON" 11 15
sleep 1.5
screenshot tray_hover
blue=$(count_colour "$OUT/tray_hover.png" "$WIDTH" "$HEIGHT" "$X" "$Y" 30 111 217)
[ "$blue" -ge 20 ] || fail "the tray icon at ${X},${Y} (${WIDTH}x${HEIGHT}) is not blue ($blue blue pixels)"

xdotool mousemove --window "$ICON" 11 15 click 1
sleep 0.5
client_alive || fail "the client ended after a click on its icon"
screenshot tray_clicked
echo "PASS: blue tray icon ($blue blue pixels) at ${X},${Y}"
