#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address + undefined sanitizers) and runs each one for a
# bounded time, starting from the committed seed corpus and the winning path. The targets run
# side by side, at most JOBS at once (as make's JOBS: the processors by default); WERROR=1 makes
# a compiler warning fail the build, as in CI.
# Usage: fuzz/run.sh [seconds-per-target]
set -euo pipefail
seconds=${1:-60}
jobs=${JOBS:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
werror=OFF
[[ ${WERROR:-0} == 1 ]] && werror=ON
targets=(key_decoder line_editor game plain snapshot)
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHARKIMUS_FUZZ=ON -DHARKIMUS_SANITIZE=ON -DHARKIMUS_TESTS=OFF -DHARKIMUS_WERROR=$werror \
    >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t path < <(grep -v '^#' "$root/tests/walkthrough.keys")

# One target for the time given; its log in $work/TARGET.log, its status in $work/TARGET.status.
fuzz() {
    local target=$1 status=0 dict=()
    # New inputs go to a scratch copy, so the committed corpus stays small.
    mkdir -p "$work/$target"
    cp "$root/fuzz/corpus/$target"/* "$work/$target"/ 2>/dev/null || true
    # The winning path is a seed too, made from the tests' one copy of it: as keys for the game
    # (the title's and the credits' keys first), as lines for the plain front end.
    case $target in
        game) { printf 'xy'; printf '%s\r' "${path[@]}"; printf 'D\r'; } >"$work/$target/walkthrough" ;;
        plain) { printf '\njatka\n'; printf '%s\n' "${path[@]}"; printf 'C\n'; } >"$work/$target/walkthrough" ;;
    esac
    [[ -f $root/fuzz/$target.dict ]] && dict=(-dict="$root/fuzz/$target.dict")
    "$build/fuzz/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=1 "$work/$target" >"$work/$target.log" 2>&1 || status=$?
    echo "$status" >"$work/$target.status"
}

# What a target found, once it is done: its totals, and the whole end of its log if it failed.
report() {
    local target=$1 status
    status=$(cat "$work/$target.status")
    echo "fuzz_$target:"
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' \
        "$work/$target.log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$work/$target.log"
        echo "fuzz_$target failed (status $status)"
        return 1
    fi
}

echo "fuzzing ${targets[*]} for ${seconds}s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
    if ((running >= jobs)); then
        wait -n
        running=$((running - 1))
    fi
    fuzz "$target" &
    running=$((running + 1))
done
wait
failed=0
for target in "${targets[@]}"; do report "$target" || failed=1; done
((failed == 0)) || exit 1
echo "fuzzing clean"
