# Start-up footprint of the client against the least a tray client of this engine does (the same
# daemon check, then an icon), on a private Xvfb + trayer desktop with the daemon up: the time
# from start to the icon embedded in the tray, and the peak RSS once it is there (the window never
# opened). The two programs start in turn, in pairs (which one first alternates); each figure is
# the median over the pairs of the ratio within a pair, so that one slow moment of the machine
# moves one pair, not the figure. Then the first view of the window.
#   bench/footprint.sh BUILD_DIR [pairs, at least 9]
# Ends with: RESULT start_ratio=<x> rss_ratio=<y>, then RESULT first_view_ms=<z>
source "$(dirname "$0")/../tests/e2e/harness.sh" "$1" "$1/bench-output/footprint"
runs=${2:-9}
[ "$runs" -ge 9 ] || { echo "footprint: at least 9 pairs" >&2; exit 2; }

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

: >"$OUT/pairs.txt"
for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then
        client=$(measure "$BUILD/bin/quorix" quorix)
        minimal=$(measure "$BUILD/bench/minimal_tray" minimal_tray)
    else
        minimal=$(measure "$BUILD/bench/minimal_tray" minimal_tray)
        client=$(measure "$BUILD/bin/quorix" quorix)
    fi
    echo "$client $minimal" >>"$OUT/pairs.txt" # client ms, client kB, minimal ms, minimal kB
done
field_median() { awk -v f="$1" '{print $f}' "$OUT/pairs.txt" | median; }
ratio() { awk -v a="$1" -v b="$2" '{printf "%.4f\n", $a / $b}' "$OUT/pairs.txt" | median; }
echo "start to icon: client $(field_median 1) ms, minimal $(field_median 3) ms; peak RSS: client $(field_median 2) kB, minimal $(field_median 4) kB (medians of $runs pairs)"
echo "start ratio of each pair: $(awk '{printf "%.2f ", $1 / $3}' "$OUT/pairs.txt")"
awk -v s="$(ratio 1 3)" -v r="$(ratio 2 4)" 'BEGIN {printf "RESULT start_ratio=%.2f rss_ratio=%.2f\n", s, r}'
"$BUILD/bench/first_view_bench" | tail -1
