# The web login: the login address reaches the system's URL opener (a recording stand-in), the
# engine approves it, and the wait ends with "登录成功", a white icon and "Quorix: Running".
source "$(dirname "$0")/harness.sh"

export OPENER_LOG="$OUT/opened.txt"
OPENER="$(cd "$(dirname "$0")/../fixtures/opener" && pwd)"
start_daemon
start_desktop
start_client PATH="$OPENER:$PATH"
await_icon "no tray icon"
wait_for 20 icon_is red || fail "not red before a login"

menu_pick 登录网络 网页登录
wait_for 20 test -s "$OPENER_LOG" || fail "the login address did not reach the URL opener"
grep -q '^http://127.0.0.1:' "$OPENER_LOG" || fail "opened: $(cat "$OPENER_LOG")"
"$SIM" approve >/dev/null
wait_for 20 grep -q '登录成功' "$OUT/notifications.jsonl" || fail "no 登录成功"
wait_for 10 icon_is white || fail "not white after the login"
client_alive || fail "the client ended"
echo "PASS: web login through $(head -n1 "$OPENER_LOG")"
