# The README's first command as a newcomer runs it: scripts/run from the checkout, with a build
# folder of its own (nothing built before), no display and no session bus; it builds what it
# needs, starts its own virtual desktop and the client, writes the screenshots of the tray and
# of the open menu, and is then ended with Ctrl-C: it stops everything it started.
source "$(dirname "$0")/harness.sh"

root=$(cd "$E2E_DIR/../.." && pwd)
run_build="$TMP/build"
log="$OUT/run.log"
# As a job of its own process group, as a terminal runs it (a script's background job would
# ignore Ctrl-C's signal), with none of the tests' environment (their platform plugin, sanitizer
# options).
set -m
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u QT_QPA_PLATFORM -u ASAN_OPTIONS \
    -u UBSAN_OPTIONS -u LSAN_OPTIONS QUORIX_RUN_BUILD="$run_build" "$root/scripts/run" >"$log" 2>&1 &
RUN_PID=$!
set +m
PIDS+=("$RUN_PID")

# The build comes first: minutes on a fresh folder.
prompted() { grep -q '^press Ctrl-C to stop' "$log"; }
settled() { prompted || ! kill -0 "$RUN_PID"; }
within 840 settled
prompted || fail "scripts/run did not reach its prompt: $(tail -n 5 "$log" | tr '\n' ' ')"
! grep -Eq 'FAIL|No such file|command not found|did not' "$log" ||
    fail "scripts/run reported a failure: $(grep -E -m1 'FAIL|No such file|command not found|did not' "$log")"
[ -z "$(find "$run_build/tests" -maxdepth 1 -type f -executable)" ] || fail "scripts/run built tests"
for shot in tray menu; do
    [ -s "$run_build/screenshots/$shot.png" ] || fail "no screenshot $shot.png"
    cp "$run_build/screenshots/$shot.png" "$OUT/"
done
# The menu shot shows 我的设备 open: the client's menu and its submenu of devices, three windows.
grep -q "screenshot of the open menu with the simulated devices" "$log" || fail "no menu screenshot announced"
client=$(pgrep -f "^$run_build/bin/quorix\$") || fail "the client does not run"

# Ctrl-C, to the job's process group as a terminal sends it: the command ends with 130 and leaves
# nothing behind.
kill -INT -- "-$RUN_PID"
wait_for 30 sh -c "! kill -0 $RUN_PID" || fail "scripts/run did not end on Ctrl-C"
status=0
wait "$RUN_PID" || status=$?
[ "$status" -eq 130 ] || fail "scripts/run ended with status $status on Ctrl-C"
wait_for 10 sh -c "! kill -0 $client" || fail "the client outlived scripts/run"
! pgrep -f "^$run_build/" >/dev/null || fail "processes of the run are left: $(pgrep -af "^$run_build/")"
echo "PASS: scripts/run from a fresh folder: built, screenshots, ended on Ctrl-C"
