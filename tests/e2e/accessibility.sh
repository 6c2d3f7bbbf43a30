# The window as a screen reader gets it, over AT-SPI: every button heard once by its name, the
# about view with the rights holder, the key field named and never handing out the key, and the
# views' buttons pressed by name.
source "$(dirname "$0")/harness.sh"

ACCESSIBLE=1
start_daemon
start_desktop
start_client
await_icon "no tray icon"
wait_for 20 icon_is red || fail "the icon did not turn red before a login"

# Exactly one element with this role and name.
heard_once() { # file role name
    local n
    n=$(awk -F'|' -v role="$2" -v name="$3" '$2 == role && $3 == name' "$OUT/$1.txt" | wc -l)
    [ "$n" = 1 ] || fail "$1: '$3' ($2) is heard $n times: $(cat "$OUT/$1.txt")"
}
named_anywhere() { cut -d'|' -f3 "$OUT/$1.txt" | grep -cFx -- "$2" || true; }

# 登录网络 → 密钥登录: the key typed, the field read over AT-SPI.
menu_pick 登录网络 密钥登录
wait_for 15 window_shown || fail "密钥登录 showed no window"
WIN=$(tray_window)
xdotool windowfocus --sync "$WIN"
wait_for 10 focus_is "password text|授权密钥" || fail "the key field has no focus at open"
xdotool type --delay 40 "qrx-auth-a11y12345"
tree key
grep -qFx "2|password text|授权密钥|请输入有效的子网授权密钥" "$OUT/key.txt" || fail "the key field is not named: $(grep 'password' "$OUT/key.txt")"
/usr/bin/python3 - "$OUT/key_text.txt" <<'PY' || fail "the key field's text cannot be read"
import sys, pyatspi
for app in pyatspi.Registry.getDesktop(0):
    if app and app.name == "Quorix":
        stack = [app]
        while stack:
            a = stack.pop()
            if a.getRoleName() == "password text":
                open(sys.argv[1], "w").write(a.queryText().getText(0, -1))
                sys.exit(0)
            stack.extend(c for c in (a.getChildAtIndex(i) for i in range(a.childCount)) if c)
sys.exit(1)
PY
[ "$(cat "$OUT/key_text.txt")" = "$(printf '•%.0s' $(seq 18))" ] || fail "the key field hands out '$(cat "$OUT/key_text.txt")'"
# 登录 pressed by name; during the login's pause the button is heard disabled, and a second press
# starts nothing.
/usr/bin/python3 - "$E2E_DIR" >"$OUT/login_states.txt" <<'PY' || fail "登录 cannot be pressed over AT-SPI: $(cat "$OUT/login_states.txt")"
import sys, time, pyatspi
sys.path.insert(0, sys.argv[1])
from atspi import application, named
button = named(application("Quorix"), "登录")
def sensitive():
    return button.getState().contains(pyatspi.STATE_SENSITIVE)
print("before", sensitive())
button.queryAction().doAction(0)
deadline = time.monotonic() + 0.8
while sensitive() and time.monotonic() < deadline:
    time.sleep(0.02)
print("busy", sensitive(), button.name)
button.queryAction().doAction(0)
PY
grep -qx "before True" "$OUT/login_states.txt" && grep -qx "busy False 正在登录..." "$OUT/login_states.txt" \
    || fail "登录 is not heard as it is: $(cat "$OUT/login_states.txt")"
wait_for 20 window_gone || fail "the key login did not close the window"
wait_for 10 grep -q '您已经成功加入新的网络!' "$OUT/notifications.jsonl" || fail "no notification of the joined network"
# A second login would have said so at its press, before the first one ended.
[ "$(grep -c '正在连接注册中心' "$OUT/notifications.jsonl")" = 1 ] || fail "a press while busy started a second login: $(cat "$OUT/notifications.jsonl")"
! grep -rqI 'qrx-auth-a11y12345' "$OUT" || fail "the key appears in the output"
# Joined: the next press shows the device connected.
open_menu
xdotool key Escape
wait_for 20 icon_is white || fail "the icon did not turn white after the key login"

menu_pick 关于
wait_for 15 window_shown || fail "关于 showed no window"
await_tree about "push button" 确定
screenshot about_view
for button in 访问官网 确定; do
    heard_once about "push button" "$button"
    [ "$(named_anywhere about "$button")" = 1 ] || fail "'$button' is heard beside its button"
done
heard_once about label "© Quorix"
$ATSPI press Quorix 确定 || fail "确定 cannot be pressed over AT-SPI"
wait_for 10 window_gone || fail "确定 did not close the window"

# 退出网络: the confirmation's two buttons; 取消 pressed by name.
menu_pick 退出网络
wait_for 15 window_shown || fail "退出网络 showed no window"
await_tree confirm "push button" 取消
heard_once confirm "push button" 取消
heard_once confirm "push button" 确认退出
$ATSPI press Quorix 取消 || fail "取消 cannot be pressed over AT-SPI"
wait_for 10 window_gone || fail "取消 did not close the window"

echo "PASS: buttons heard once and pressed by name, the rights holder shown, the key field named and masked"
