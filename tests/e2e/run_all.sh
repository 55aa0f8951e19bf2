#!/bin/bash
# Runs every end-to-end scenario against the given binary, as many at a time as the jobs asked
# (each has a tmux server of its own): E2E_JOBS (make test passes its JOBS), else
# CTEST_PARALLEL_LEVEL, else parallel=N of DEB_BUILD_OPTIONS, else one for each processor.
# Prints one line per scenario as it ends (a failure with its log, at once), then "N passed,
# M failed", and fails if any failed. Every scenario either passes or fails:
# none is skipped.
#
#   run_all.sh BINARY [SCENARIO...]   (default: every scenario_* in the files sourced below)
#
# A scenario may leave a line for the report in $E2E_RESULTS/NAME.note (measurements, say);
# it is printed after its result.
set -u

if (($# < 1)); then
    echo "usage: $0 BINARY [SCENARIO...]" >&2
    exit 2
fi
BINARY=$(realpath "$1")
shift
HERE=$(cd "$(dirname "$0")" && pwd)
[[ -x $BINARY ]] || { echo "not an executable: $BINARY" >&2; exit 2; }
command -v tmux >/dev/null || { echo "tmux is needed for the end-to-end tests" >&2; exit 2; }

# The checks count characters, and the game's texts are UTF-8 on the terminal.
export LC_ALL=C.UTF-8
# The game's language follows LANGUAGE before LC_ALL: the scenarios expect the default.
unset LANGUAGE
export BINARY
# The checks read colours as 16-colour SGR: a truecolor terminal the tests run in is not theirs.
unset COLORTERM
unset TMUX  # the scenarios' servers are private, even when run from inside tmux

source "$HERE/lib.sh"
source "$HERE/scenarios.sh"
source "$HERE/scenarios_game.sh"
source "$HERE/scenarios_terminals.sh"
source "$HERE/scenarios_plain.sh"
source "$HERE/scenarios_robust.sh"
source "$HERE/stress.sh"

if (($# > 0)); then
    names=("$@")
else
    mapfile -t names < <(declare -F | awk '$3 ~ /^scenario_/ { sub(/^scenario_/, "", $3); print $3 }')
fi

E2E_RESULTS=$(mktemp -d "${TMPDIR:-/tmp}/harkimus-e2e-results.XXXXXX")
export E2E_RESULTS
trap 'rm -rf "$E2E_RESULTS"' EXIT

deb_parallel=$(sed -n 's/.*\bparallel=\([0-9][0-9]*\).*/\1/p' <<<"${DEB_BUILD_OPTIONS:-}")
jobs=${E2E_JOBS:-${CTEST_PARALLEL_LEVEL:-${deb_parallel:-$(nproc)}}}
((jobs >= 1)) || jobs=1
# How long one scenario may run: far more than any takes (a few seconds, a minute for the
# storm), and well inside the time-out CTest gives the whole run.
limit=${E2E_SCENARIO_LIMIT:-240}
passed=0 failed=0 failures=()

# report NAME: the scenario's line, and its log if it failed.
report() {
    local name=$1 status reason note
    status=$(cat "$E2E_RESULTS/$name.status" 2>/dev/null)
    [[ -n $status ]] || echo "the scenario ended without an exit status" >"$E2E_RESULTS/$name.reason"
    status=${status:-lost}
    reason=$(cat "$E2E_RESULTS/$name.reason" 2>/dev/null)
    note=$(cat "$E2E_RESULTS/$name.note" 2>/dev/null)
    if [[ $status == 0 ]]; then
        echo "PASS $name${note:+ ($note)}"
        ((passed++))
    else
        echo "FAIL $name: ${reason:-exit status $status}${note:+ ($note)}"
        sed 's/^/    /' "$E2E_RESULTS/$name.log"
        ((failed++))
        failures+=("$name")
    fi
}

# Each scenario's exit status goes to a file of its own, which says which have ended: bash may
# reap a child before it is waited for and give its pid to another, so pids are not asked.
declare -A running=()
# reap: waits for a scenario to end, then reports every one that has (all that are left once
# no child is: a scenario that never wrote its status is reported lost).
reap() {
    local name gone=0
    wait -n || (($? != 127)) || gone=1
    for name in "${!running[@]}"; do
        if [[ -f $E2E_RESULTS/$name.status ]] || ((gone)); then
            report "$name"
            unset "running[$name]"
        fi
    done
}
for name in "${names[@]}"; do
    while ((${#running[@]} >= jobs)); do reap; done
    (
        (
            E2E_NAME=$name
            "scenario_$name"
        ) >"$E2E_RESULTS/$name.log" 2>&1 </dev/null &
        scenario=$!
        # A scenario still running at its limit is ended (its EXIT trap stops its tmux server
        # and its game) and fails by its name, long before the whole run's time-out.
        sleep "$limit" &
        limiter=$!
        wait -n -p ended "$scenario" "$limiter"
        status=$?
        if [[ $ended == "$limiter" ]]; then
            # The command it is stuck in goes too, by its pid, once the scenario has gone.
            stuck=$(ps -o pid= --ppid "$scenario")
            kill -TERM "$scenario" 2>/dev/null
            wait "$scenario"
            for pid in $stuck; do kill -TERM "$pid" 2>/dev/null; done
            echo "still running after ${limit} s: ended" >"$E2E_RESULTS/$name.reason"
            status=124
        else
            kill "$limiter" 2>/dev/null
        fi
        echo "$status" >"$E2E_RESULTS/$name.status.part"
        mv "$E2E_RESULTS/$name.status.part" "$E2E_RESULTS/$name.status"
    ) &
    running[$name]=1
done
while ((${#running[@]} > 0)); do reap; done

echo "$passed passed, $failed failed${failures:+: ${failures[*]}}"
((failed == 0))
