#!/bin/sh
# The real program's cold start and idle memory: starts build/host/brevantis
# under Xvfb with a fresh home directory, measures the wall time from launch
# to its first rendered frame, lets it idle, and reads its resident and
# proportional memory, with the machine's load average beside each run (the
# figures follow the load closely). On a machine without a GPU the program
# draws with Qt Quick's software renderer; QSG_RHI_BACKEND=opengl in the
# environment measures the OpenGL path instead.
# With FILES, each start finds a "Delete All Data" of that many files killed
# after it moved the collections aside, which the start finishes: the first
# frame must come as soon as after a normal start.
# Usage: bench/host_cold_start.sh [BUILD_DIR] [RUNS] [FILES]
set -eu
build=${1:-build}
runs=${2:-3}
files=${3:-0}
app="$(cd "$build" && pwd)/host/brevantis"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

for run in $(seq "$runs"); do
    scratch=$(mktemp -d)
    log="$scratch/log"
    if [ "$files" -gt 0 ]; then
        moved="$scratch/data/brevantis/.removed-collections/messages.killed"
        mkdir -p "$moved"
        for file in $(seq "$files"); do
            echo '{"id":"m","content":"A message that was to be deleted.","role":"user","timestamp":1}' >"$moved/c_m$file"
        done
        printf 'projects\nconversations\nmessages\ncontext_sources' >"$scratch/data/brevantis/.removing-collections"
    fi
    start=$(date +%s%N)
    HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" XDG_CONFIG_HOME="$scratch/config" \
        QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="brevantis.host.info=true" "$app" >"$log" 2>&1 &
    pid=$!
    timeout 30 tail -f "$log" | grep -q -m1 "first frame"
    shown=$(date +%s%N)
    sleep 3  # idle, so that start-up work has settled
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    [ "$files" -gt 0 ] && echo "after a Delete All Data of $files files was killed:"
    echo "run $run (load average $load): cold start to first frame $(( (shown - start) / 1000000 )) ms (target < 1500); idle memory RSS $((rss / 1024)) MB, PSS $((pss / 1024)) MB (target < 150)"
    rm -rf "$scratch"
done
