#!/bin/bash
# The release binary for other Linux systems (make release: stripped, libstdc++ and libgcc
# linked in) against the same build linked dynamically, side by side: start-up (fork+exec to
# the first byte on a pty, bench_playthrough) and resident memory, idle at the first command
# prompt (VmRSS, in a private tmux server) and at its peak over a playthrough. Needs tmux and
# the benchmarks' build (bench/run.sh makes it).
#
#   bench/release_binaries.sh [build directory of the benchmarks]   (default build-bench)
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$src/build-bench}/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for kind in dynamic static; do
    static=OFF
    [[ $kind == static ]] && static=ON
    cmake -S "$src" -B "$work/$kind" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARKIMUS_TESTS=OFF \
        -DHARKIMUS_STATIC_RUNTIME=$static >/dev/null
    cmake --build "$work/$kind" --target harkimus >/dev/null
    strip -o "$work/harkimus-$kind" "$work/$kind/harkimus"
done

# until_shown TEXT: polls the pane until TEXT is on it (a minute at most).
until_shown() {
    local deadline=$((SECONDS + 60))
    until tm capture-pane -p 2>/dev/null | grep -qF -- "$1"; do
        ((SECONDS < deadline)) || { echo "timed out waiting for $1" >&2; return 1; }
        sleep 0.05
    done
}
# idle_rss_kb BINARY RUN: in a tmux server of the run's own.
idle_rss_kb() {
    socket=$work/tmux-$2.sock
    tm -f /dev/null new-session -d -x 80 -y 25 "LC_ALL=C.UTF-8 exec $1"
    # A key in each pause of the title sequence, as the end-to-end tests' quick start does.
    until_shown VIRPAKKOSTUDIOTEHDAS || return 1
    tm send-keys Space
    until_shown 1998
    tm send-keys Space
    until_shown PRESENTS
    tm send-keys BSpace
    until_shown "COMMAND [A,X]?" || return 1
    local pid
    pid=$(tm display -p '#{pane_pid}')
    awk '$1 == "VmRSS:" { print $2 }' "/proc/$pid/status"
    tm kill-server
}
tm() { tmux -S "$socket" "$@"; }

for kind in dynamic static; do
    binary=$work/harkimus-$kind
    echo "== $kind: $(stat -c %s "$binary") bytes stripped; $(ldd "$binary" | awk '{ print $1 }' | grep -v vdso | tr '\n' ' ')"
    for run in 1 2 3; do echo "  idle at the first prompt, VmRSS: $(idle_rss_kb "$binary" "$kind-$run") kB (run $run)"; done
    "$bench/bench_playthrough" "$binary" 1 20 | grep -E "first byte|peak RSS"
done
