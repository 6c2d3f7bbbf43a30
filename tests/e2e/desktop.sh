# A private X11 desktop for the client, shared by the end-to-end flows (harness.sh) and
# scripts/run: a virtual display, a session bus that starts nothing of the machine's, a tray
# host, the client's windows, and its menu opened and walked by the entries' labels.
# The caller sets BUILD (the build tree), OUT (logs and screenshots) and TMP (a private
# directory); what is started here is recorded in PIDS, for the caller to stop.
PIDS=()
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -display "$DISPLAY" -window root "PNG32:$OUT/failure.png" 2>/dev/null || true
    exit 1
}

# Tries the command up to SECONDS×10 times a tenth of a second apart, until it succeeds (0) or
# the tries run out (1): SECONDS is the wait when each try is quick, and a slow try (a screenshot,
# a walk of the accessibility tree) stretches it. A wait that needs a bound in wall time uses
# within.
wait_for() { # seconds, command...
    local limit=$1
    shift
    for _ in $(seq $((limit * 10))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
# Tries the command every half second until it succeeds (0) or SECONDS of wall time have passed
# (1): for slow tries (a screenshot, a question to a busy desktop).
within() { # seconds, command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.5
    done
}

# Stops by PID, newest first, everything started here (and whatever the caller added to PIDS).
stop_started() {
    local pid i
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        kill "${PIDS[i]}" 2>/dev/null || true
    done
    for pid in "${PIDS[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
}

# A virtual display; exports DISPLAY.
start_xvfb() {
    # Xvfb picks a free display itself and says which once it is ready: no race with a server
    # that is still going away.
    exec 5>"$TMP/display"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
    PIDS+=($!)
    exec 5>&-
    wait_for 20 test -s "$TMP/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$TMP/display")"
    wait_for 20 xdpyinfo || fail "Xvfb did not start on $DISPLAY"
}

# A session bus of our own configuration, which lists no service directories: nothing installed
# on the machine (a desktop's notification service, say) starts on it. Its address goes into
# BUS_ADDRESS. A command prefix (setpriv ...) runs the bus as another user.
start_session_bus() { # [command prefix...]
    local file=$TMP/bus.$RANDOM
    # A copy in TMP: another user may not reach the checkout.
    cp "$E2E_DIR/../session-bus.conf" "$file.conf"
    chmod 644 "$file.conf"
    exec 3>"$file.addr" 4>"$file.pid"
    "$@" dbus-daemon --config-file="$file.conf" --fork --print-address=3 --print-pid=4 ||
        fail "the session bus did not start"
    exec 3>&- 4>&-
    PIDS+=("$(head -n1 "$file.pid")")
    BUS_ADDRESS=$(head -n1 "$file.addr")
}

# A tray host on the display: trayer, which embeds XEmbed icons.
start_trayer() {
    # trayer now and then fails to open a display that has just come up: it gets three tries.
    local try
    for try in 1 2 3; do
        trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 32 \
            --SetDockType true --SetPartialStrut true --transparent false >>"$OUT/trayer.log" 2>&1 &
        PIDS+=($!)
        wait_for 10 xdotool search --class trayer && return 0
        sleep 1
    done
    fail "trayer did not start"
}

# The windows xdotool finds with these options, one a line, that are embedded in another window
# (a tray icon) or are top-level (their parent is the root window).
windows_by_parent() { # embedded|toplevel, xdotool search options...
    local kind=$1 root w parent
    shift
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    for w in $(xdotool search "$@" 2>/dev/null); do
        parent=$(xwininfo -id "$w" -tree 2>/dev/null | awk '/Parent window id:/ {print $4}')
        [ -n "$parent" ] || continue
        if [ $((parent)) -eq $((root)) ]; then
            [ "$kind" = toplevel ] && echo "$w"
        else
            [ "$kind" = embedded ] && echo "$w"
        fi
    done
    return 0
}

# Prints the window of the client's tray icon: a window of the client embedded in the tray.
find_tray_icon() { # [class name, quorix by default]
    local w
    w=$(windows_by_parent embedded --classname "${1:-quorix}" | head -n1)
    [ -n "$w" ] && echo "$w"
}

# Waits for the client's tray icon and puts its window in ICON; fails with MESSAGE otherwise.
await_icon() { # message
    wait_for 60 find_tray_icon || fail "$1"
    ICON=$(find_tray_icon)
}

screenshot() { # name
    import -display "$DISPLAY" -window root "PNG32:$OUT/$1.png"
    echo "screenshot: $OUT/$1.png"
}

# Presses the icon and waits until the menu is up (the icon is one visible window of the
# client, an open menu another), so that keys reach the menu.
# A press right after the window went away is at times lost (no window manager here): it gets
# three tries.
open_menu() {
    local try
    for try in 1 2 3; do
        xdotool mousemove --window "$ICON" 11 15 click 1
        if wait_for 4 menu_open; then
            sleep 0.3 # the menu takes the keyboard as it maps
            return 0
        fi
    done
    fail "the menu did not open"
}

# The keys that reach the entry with these labels, level by level, in the menu of the client
# with PID CLIENT_PID; counted from the client's own menu model, read over its DBusMenu export,
# which the client keeps current on every desktop (the XEmbed menu is drawn from the same model).
menu_keys() { # label...
    local service
    service=$("$BUILD/tests/sni_host" owner "$CLIENT_PID") || fail "the client is not on the session bus"
    "$BUILD/tests/sni_host" keys "$service" "$@" || fail "no entry $* in the menu"
}

# Opens the menu and picks the entry reached through these labels, level by level.
# With PICK_SCREENSHOT=name, a screenshot of the open menu is taken before the last key; with
# PICK_OPEN=1 the last entry, a submenu, is opened instead of picked.
menu_pick() { # label...
    # A menu closed just before may still be going away.
    wait_for 2 menu_closed || true
    open_menu
    local keys
    keys=$(menu_keys "$@")
    [ -z "${PICK_OPEN:-}" ] || keys="${keys% *} Right"
    if [ -n "${PICK_SCREENSHOT:-}" ]; then
        xdotool key --delay 150 ${keys% *}
        sleep 0.5
        screenshot "$PICK_SCREENSHOT"
        keys=${keys##* }
    fi
    xdotool key --delay 150 $keys
}

# A property of the session bus's StatusNotifierWatcher, as dbus-send prints it; AS, when set, is
# the command prefix that runs it in another user's session.
watcher() { # property
    ${AS:-} dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" 2>/dev/null
}
sni_host_registered() { [[ $(watcher IsStatusNotifierHostRegistered) == *"boolean true"* ]]; }
item_registered() { [[ $(watcher RegisteredStatusNotifierItems) == *StatusNotifierItem* ]]; }

# How many windows of the client are shown; whether they are exactly N.
client_windows() { { xdotool search --onlyvisible --classname quorix 2>/dev/null || true; } | wc -l; }
client_windows_are() { [ "$(client_windows)" -eq "$1" ]; }
# The client's open menu: a shown window of the client's typed a popup menu (its icon and its
# window are not). Prints the window.
menu_window() {
    local w
    for w in $(xdotool search --onlyvisible --classname quorix 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU && echo "$w" && return 0
    done
    return 1
}
menu_open() { menu_window >/dev/null; }
menu_closed() { ! menu_open; }
# A submenu open in the client's menu: the icon, the menu and the submenu are shown.
submenu_open() { [ "$(client_windows)" -ge 3 ]; }
# The client's shown window (titled with the product's name; the icon and the menus are not):
# prints it. window_shown and window_gone say whether there is one.
tray_window() {
    local w
    w=$(xdotool search --onlyvisible --name '^Quorix$' 2>/dev/null | head -n1)
    [ -n "$w" ] && echo "$w"
}
window_shown() { tray_window >/dev/null; }
window_gone() { ! window_shown; }

# A real left click (XTEST) at X, Y on a host that asks the item for its menu (Activate): fails
# unless exactly one window of the client's, its menu, maps, the client heard the request, and the
# menu's first entry reads FIRST (what the press read from the engine). MENU_MS is the time from
# the click to the menu's MapNotify.
click_opens_fresh_menu() { # x y first-entry
    local before service
    before=$(client_windows)
    /usr/bin/python3 "$E2E_DIR/map_time.py" "$1" "$2" quorix "$OUT/map_time.txt" ||
        fail "no window of the client mapped within 10 s of a left click"
    MENU_MS=$(cat "$OUT/map_time.txt")
    wait_for 10 client_windows_are $((before + 1)) ||
        fail "a left click opened $(($(client_windows) - before)) windows of the client, not one menu"
    screenshot menu
    echo "left click → menu mapped: $MENU_MS ms"
    grep -q 'the host asks for the menu' "$OUT/client.log" || fail "the client did not hear Activate"
    # The menu window draws the model the client exports over DBusMenu.
    service=$("$BUILD/tests/sni_host" owner "$CLIENT_PID") || fail "the client is not on the session bus"
    # (grep reads the whole layout: an early match would end the reader of a long one with
    # SIGPIPE, which pipefail counts as a failure.)
    grep -q " $3\$" <<<"$("$BUILD/tests/sni_host" layout "$service" 2>/dev/null)" ||
        fail "the menu opened by the click is stale (menu.png)"
}

# The pixels of a screen region (W H X Y) whose colour is close to R G B (less than 50 apart in
# RGB space): "<count> <x> <y>", the point the centre of those pixels on the screen (0 0 when
# there are none). ImageMagick does the counting: the fuzz of 11.32% is 50/√3 of 255, as its RGB
# distance is the root mean square of the three differences. The pixels near the colour are made
# white and the rest black, and the white components' areas and centroids give count and centre.
colour_pixels() { # file w h x y r g b
    local colour="rgb($6,$7,$8)"
    convert "$1" -crop "$2x$3+$4+$5" +repage -alpha off -fuzz 11.32% -fill "$colour" -opaque "$colour" +fuzz \
        -fill black +opaque "$colour" -fill white -opaque "$colour" -type bilevel \
        -define connected-components:verbose=true -connected-components 8 null: |
        awk -v x0="$4" -v y0="$5" 'NR > 1 && $5 == "gray(255)" { split($3, c, ","); n += $4; sx += c[1] * $4; sy += c[2] * $4 }
            END { if (n) printf "%d %d %d\n", n, x0 + sx / n, y0 + sy / n; else print "0 0 0" }'
}
count_colour() { # file w h x y r g b
    colour_pixels "$@" | cut -d' ' -f1
}
# The pixels of exactly COLOUR ("#303030") in the area W×H at X,Y of FILE: a menu's background.
exact_colour_count() { # file w h x y colour
    convert "$1" -crop "$2x$3+$4+$5" +repage -fill black +opaque "$6" -fill white -opaque "$6" \
        -format "%[fx:round(mean*w*h)]" info:
}

# Counts the pixels of the tray icon close to R G B in a fresh screenshot named NAME: the icon's
# window (ICON), or the screen area ICON_AREA ("W H X Y") where a panel draws the icon itself.
icon_colour() { # name r g b
    local WIDTH HEIGHT X Y
    if [ -n "${ICON_AREA:-}" ]; then
        read -r WIDTH HEIGHT X Y <<<"$ICON_AREA"
    else
        eval "$(xdotool getwindowgeometry --shell "$ICON" | sed -n 's/^\(WIDTH\|HEIGHT\|X\|Y\)=/\1=/p')"
    fi
    import -display "$DISPLAY" -window root "PNG32:$OUT/$1.png"
    count_colour "$OUT/$1.png" "$WIDTH" "$HEIGHT" "$X" "$Y" "$2" "$3" "$4"
}

icon_is() { # colour name: red, white or blue; green: the mark of an exit node in use
    local n
    case $1 in
    red) n=$(icon_colour "icon_$1" 217 48 37) ;;
    white) n=$(icon_colour "icon_$1" 255 255 255) ;;
    blue) n=$(icon_colour "icon_$1" 30 111 217) ;;
    green) n=$(icon_colour "icon_$1" 47 191 74) ;;
    esac
    [ "$n" -ge 20 ]
}

# A screenshot NAME of the screen, and the pixels close to R G B in its region W H X Y:
# "<count> <x> <y>" (an icon in a panel).
screen_colour() { # name "w h x y" r g b
    import -display "$DISPLAY" -window root "PNG32:$OUT/$1.png"
    colour_pixels "$OUT/$1.png" $2 "$3" "$4" "$5"
}
# Waits up to SECONDS until that region shows at least 20 such pixels; fails with MESSAGE.
colour_shown() { # name "w h x y" r g b
    [ "$(screen_colour "$@" | cut -d' ' -f1)" -ge 20 ]
}
await_colour() { # seconds name "w h x y" r g b message
    within "$1" colour_shown "$2" "$3" "$4" "$5" "$6" || fail "$7 ($2)"
}

# The process that owns a name on the session bus.
bus_name_owner() { # bus name
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" | awk '/uint32/ {print $2}'
}
# Restarts the process that owns a bus name: a desktop may have started it itself (then the one
# a flow started ended at once), so the owner is the one to end; START starts it again.
restart_owner() { # bus name, start function
    local pid
    pid=$(bus_name_owner "$1") || fail "nothing owns $1"
    [ -n "$pid" ] || fail "nothing owns $1"
    PIDS+=("$pid")
    kill "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    "$2"
}
