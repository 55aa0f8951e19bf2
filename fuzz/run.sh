#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address + undefined sanitizers) and runs each one for a
# bounded time, starting from the committed seed corpus and the winning path.
# Usage: fuzz/run.sh [seconds-per-target]
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHARKIMUS_FUZZ=ON -DHARKIMUS_SANITIZE=ON -DHARKIMUS_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_key_decoder fuzz_line_editor fuzz_game fuzz_plain
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t path < <(grep -v '^#' "$root/tests/walkthrough.keys")
for target in key_decoder line_editor game plain; do
    # New inputs go to a scratch copy, so the committed corpus stays small.
    mkdir -p "$work/$target"
    cp "$root/fuzz/corpus/$target"/* "$work/$target"/ 2>/dev/null || true
    # The winning path is a seed too, made from the tests' one copy of it: as keys for the game
    # (the title's and the credits' keys first), as lines for the plain front end.
    case $target in
        game) { printf 'xy'; printf '%s\r' "${path[@]}"; printf 'D\r'; } >"$work/$target/walkthrough" ;;
        plain) { printf '\njatka\n'; printf '%s\n' "${path[@]}"; printf 'C\n'; } >"$work/$target/walkthrough" ;;
    esac
    echo "fuzzing $target for ${seconds}s"
    status=0
    dict=()
    [[ -f $root/fuzz/$target.dict ]] && dict=(-dict="$root/fuzz/$target.dict")
    "$build/fuzz/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=1 "$work/$target" >"$work/$target.log" 2>&1 || status=$?
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' \
        "$work/$target.log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$work/$target.log"
        echo "fuzz_$target failed (status $status)"
        exit 1
    fi
done
echo "fuzzing clean"
