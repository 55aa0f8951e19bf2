# End-to-end scenarios for the ways the game could be held against the player, and for the
# terminal's own enhancements (the cursor shape, the kitty keyboard protocol), played by the
# stand-in terminal of standin.py, which runs the game on a pty of its own: tmux can neither stop
# reading nor answer the keyboard protocol query. Sourced by run_all.sh after lib.sh.

ROBUST_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# standin SCENARIO: plays the scenario of standin.py of that name; its last line is the note
# for the report, or the reason of the failure.
standin() {
    local out status
    out=$(python3 "$ROBUST_HERE/standin.py" "$BINARY" "$1" 2>&1)
    status=$?
    echo "$out"
    if ((status != 0)); then
        echo "${out##*$'\n'}" >"$E2E_RESULTS/$E2E_NAME.reason"
        exit 1
    fi
    echo "${out##*$'\n'}" >"$E2E_RESULTS/$E2E_NAME.note"
}

# Every scenario of standin.py is a scenario here, under its own name: a terminal that stops
# reading, signals in awkward orders, descriptors closed at start, pastes, storms and type-ahead,
# the keyboard protocol where the terminal has it and nothing new where it has not, every way
# out (standin.py says what each checks).
if ! standin_names=$(python3 "$ROBUST_HERE/standin.py" --list) || [[ -z $standin_names ]]; then
    echo "standin.py gave no list of its scenarios" >&2
    exit 2
fi
while IFS= read -r standin_name; do
    [[ $standin_name =~ ^[a-z0-9_]+$ ]] ||
        { echo "standin.py: not a scenario name: $standin_name" >&2; exit 2; }
    eval "scenario_$standin_name() { standin $standin_name; }"
done <<<"$standin_names"
unset standin_names standin_name
