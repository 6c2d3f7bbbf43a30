# Start-up footprint of the client against the least a tray client of this engine does (the same
# daemon check, then an icon), on a private Xvfb + trayer desktop with the daemon up: the time
# from start to the icon embedded in the tray, and the peak RSS once it is there (the window never
# opened). Runs interleave and medians are taken. Then the first view of the window.
#   bench/footprint.sh BUILD_DIR [runs]
# Ends with: RESULT start_ratio=<x> rss_ratio=<y>, then RESULT first_view_ms=<z>
source "$(dirname "$0")/../tests/e2e/harness.sh" "$1" "$1/bench-output/footprint"
runs=${2:-7}

start_daemon
start_desktop
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software

# Starts PROGRAM, waits for its icon (class CLASS) and prints "<ms to icon> <peak RSS kB>".
measure() { # program class
    local start pid ms rss
    start=$(date +%s%N)
    "$1" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 2000); do
        find_tray_icon "$2" >/dev/null 2>&1 && break
        sleep 0.005
    done
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    sleep 1 # settled: the client's first refresh has run
    rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$ms $rss"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

: >"$OUT/client.txt"
: >"$OUT/minimal.txt"
for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then
        measure "$BUILD/bin/quorix" quorix >>"$OUT/client.txt"
        measure "$BUILD/bench/minimal_tray" minimal_tray >>"$OUT/minimal.txt"
    else
        measure "$BUILD/bench/minimal_tray" minimal_tray >>"$OUT/minimal.txt"
        measure "$BUILD/bin/quorix" quorix >>"$OUT/client.txt"
    fi
done
cms=$(cut -d' ' -f1 "$OUT/client.txt" | median)
mms=$(cut -d' ' -f1 "$OUT/minimal.txt" | median)
crss=$(cut -d' ' -f2 "$OUT/client.txt" | median)
mrss=$(cut -d' ' -f2 "$OUT/minimal.txt" | median)
echo "start to icon: client ${cms} ms, minimal ${mms} ms; peak RSS: client ${crss} kB, minimal ${mrss} kB"
awk -v a="$cms" -v b="$mms" -v c="$crss" -v d="$mrss" 'BEGIN {printf "RESULT start_ratio=%.2f rss_ratio=%.2f\n", a / b, c / d}'
"$BUILD/bench/first_view_bench" | tail -1
