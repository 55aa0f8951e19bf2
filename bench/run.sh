#!/bin/sh
# Builds the benchmarks (Release, in their own build directory) and runs every one of them,
# printing every figure: about a minute and a half after the build.
#
#   bench/run.sh [build directory]      (default build-bench in the checkout)
set -eu

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}

# The build's chatter is shown only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DHARKIMUS_BENCH=ON -DHARKIMUS_TESTS=OFF && cmake --build "$build" -j 8; } >"$log" 2>&1; then
    cat "$log"
    exit 1
fi

b=$build/bench
status=0
run() {
    echo
    echo "== $*"
    "$@" || status=1
}

echo "machine: nproc $(nproc), $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
run "$b/bench_idle_cpu"
run "$b/bench_echo_latency" 2000
run "$b/bench_pause_key" 100
run "$b/bench_pause_length" 8 12 4
run "$b/bench_paste" 8 3
run "$b/bench_output_bytes"
run "$b/bench_playthrough" "$build/harkimus" 3 20
run "$b/bench_floor_bytes" "$build/harkimus"
run "$b/bench_scene_writes" "$build/harkimus" 200
run "$b/bench_break_latency" "$build/harkimus" 20
# Players at once over a local sshd, where OpenSSH is installed (half a minute more).
if [ -x /usr/sbin/sshd ] || command -v sshd >/dev/null; then
    run python3 "$src/bench/ssh_players.py" "$build/harkimus" 200
fi
exit $status
