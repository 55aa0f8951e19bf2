#!/bin/bash
# Bad and heavy input for the running game: random bytes, escape sequences cut short or garbled,
# broken UTF-8, and bracketed pastes of 100,000 characters, cycle after cycle for a given time.
# Afterwards the game must still answer, a typed line must still stop at 255 characters, and
# its resident memory must not have grown with the input.
#
#   stress.sh BINARY [SECONDS]   runs the one scenario alone (default 10 s) and prints
#                                "N passed, M failed"
#
# Sourced by run_all.sh, it adds scenario_stress, which storms for $STRESS_SECONDS seconds
# (default 10); $STRESS_SEED repeats the input of an earlier run (the log gives the seed).
#
# The storm never contains the break key (Ctrl-\) or anything the game takes for Enter, so the
# game stays at its first command prompt throughout and can be checked there afterwards; see
# storm.py for what each kind of input holds.

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    if (($# < 1 || $# > 2)); then
        echo "usage: $0 BINARY [SECONDS]" >&2
        exit 2
    fi
    STRESS_SECONDS=${2:-10} exec "$(dirname "$0")/run_all.sh" "$1" stress
fi

STRESS_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Resident memory may grow by this much after the first cycle, which has set up every buffer
# that the game will ever need (the keyboard queue at its cap, the frames, the output).
STRESS_GROWTH_LIMIT_KB=1024
STRESS_PROMPT="COMMAND [A,X]"

stress_memory_kb() {
    awk -v key="$1:" '$1 == key { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null
}

# One memory sample, and a check that the game is still there.
stress_sample() {
    local rss
    rss=$(stress_memory_kb VmRSS)
    if [[ -z $rss ]]; then
        try_wait "the exit status" exited
        fail "the game ended during the storm (status $(cat "$E2E_DIR/status" 2>/dev/null)," \
            "seed $STRESS_RUN_SEED)"
    fi
    ((rss > STRESS_PEAK_RSS)) && STRESS_PEAK_RSS=$rss
    ((STRESS_SAMPLES++))
}

# FILE as terminal input, byte for byte: raw, or framed as a bracketed paste.
stress_send() { tm load-buffer -b storm "$1" && tm paste-buffer -r -d -b storm; }
stress_paste() { tm load-buffer -b storm "$1" && tm paste-buffer -p -r -d -b storm; }

# The game has read everything sent so far when MARK, sent after it, shows on the prompt line.
# Before the mark: the end of any paste, then Esc (the second ESC makes the first a key at
# once), which empties the line, so that there is room for the mark however full it was.
# Input that finds the keyboard queue full is dropped, and the mark may be, after a storm that
# filled it: it is sent again while it does not show (the Esc first clears a part of it).
stress_answers() {
    local mark=$1 expected deadline=$((SECONDS + E2E_TIMEOUT)) resend_at=0 sends=0
    printf '\e[201~\e\e[201~%s' "$mark" >"$E2E_DIR/mark"
    expected="$STRESS_PROMPT?${mark:+ $mark}"
    until last_text_is "$expected"; do
        if ((SECONDS >= resend_at)); then
            stress_send "$E2E_DIR/mark"
            ((++sends))
            resend_at=$((SECONDS + 2))
        fi
        stress_sample
        ((SECONDS < deadline)) || fail "the game stopped answering: \"$mark\" never showed" \
            "after $sends tries (seed $STRESS_RUN_SEED)"
        sleep 0.05
    done
    ((STRESS_RESENDS += sends - 1))
    stress_sample
}

# The typed characters of the last line entered at PROMPT, across the rows it wraps onto, up to
# the empty row that follows every entered line (the line still being typed has none yet).
# Blanks that end a row are lost, so a line with blanks may count short, never long.
stress_typed_line() {
    plain_screen | awk -v prompt="$1? " '
        index($0, prompt) == 1 { line = substr($0, length(prompt) + 1); open = 1; next }
        open && $0 == "" { open = 0; last = line; next }
        open { line = line $0 }
        END { print last }'
}

# The last line entered may hold 255 characters at most, whatever was typed or pasted.
stress_check_line_limit() {
    local typed
    typed=$(stress_typed_line "$STRESS_PROMPT")
    ((${#typed} <= 255)) || fail "a line of ${#typed} characters was entered: $typed"
    ((${#typed} > STRESS_LONGEST)) && STRESS_LONGEST=${#typed}
}

stress_long_line_entered() {
    [[ $(stress_typed_line "$STRESS_PROMPT") =~ ^~+$ ]] && waits_at "$STRESS_PROMPT"
}

scenario_stress() {
    local seconds=${STRESS_SECONDS:-10}
    STRESS_RUN_SEED=${STRESS_SEED:-$((RANDOM * 32768 + RANDOM))}
    STRESS_PEAK_RSS=0 STRESS_SAMPLES=0 STRESS_RESENDS=0 STRESS_LONGEST=0
    echo "seed $STRESS_RUN_SEED, $seconds s"
    quick_start
    wait_for "the first command prompt" waits_at "$STRESS_PROMPT"
    local start_rss cycle=0 sent=0 file first_cycle_peak=0
    start_rss=$(stress_memory_kb VmRSS)
    local deadline=$((SECONDS + seconds))
    while ((cycle == 0 || SECONDS < deadline)); do
        ((++cycle))
        python3 "$STRESS_HERE/storm.py" "$((STRESS_RUN_SEED + cycle))" "$E2E_DIR" ||
            fail "storm.py failed"
        for file in random.bin fragments.bin utf8.bin; do
            stress_send "$E2E_DIR/$file" || fail "tmux would not send $file"
            sent=$((sent + $(stat -c %s "$E2E_DIR/$file")))
            stress_sample
        done
        stress_answers "RAW$cycle"
        for file in paste_line.txt paste_lines.txt; do
            stress_paste "$E2E_DIR/$file" || fail "tmux would not paste $file"
            sent=$((sent + $(stat -c %s "$E2E_DIR/$file")))
            stress_sample
            stress_answers "PASTE$cycle${file%%.*}"
            stress_check_line_limit
        done
        ((cycle == 1)) && first_cycle_peak=$STRESS_PEAK_RSS
    done
    local hwm
    hwm=$(stress_memory_kb VmHWM)
    local note="seed $STRESS_RUN_SEED, $cycle cycles, $((sent / 1024)) KiB sent,"
    note+=" VmRSS $start_rss kB at the start, peak $STRESS_PEAK_RSS kB in $STRESS_SAMPLES samples"
    note+=" ($first_cycle_peak kB in the first cycle), VmHWM $hwm kB, $STRESS_RESENDS marks sent"
    note+=" again, longest line entered $STRESS_LONGEST characters"
    echo "$note" >"$E2E_RESULTS/$E2E_NAME.note"
    echo "$note"

    # Still answering, and still keeping to the line's limit: 300 characters make 255.
    stress_answers ""
    keys -l "$(printf '~%.0s' {1..300})"
    keys Enter
    wait_for "the scene drawn again below the long line" stress_long_line_entered
    local typed
    typed=$(stress_typed_line "$STRESS_PROMPT")
    [[ $typed =~ ^~+$ ]] || fail "the long line reads \"$typed\""
    ((${#typed} == 255)) || fail "the long line holds ${#typed} characters, not 255"
    commands A
    wait_for "the yard after the storm" text_at 3 1 "Olet kotipihallasi."
    running || fail "the game is not running after the storm"

    # A sanitizer build holds freed memory back on purpose: its figures say nothing about ours.
    if [[ ${HARKIMUS_E2E_SANITIZED:-0} == 1 ]]; then
        break_key
        expect_clean_exit
        return
    fi
    ((STRESS_PEAK_RSS - first_cycle_peak <= STRESS_GROWTH_LIMIT_KB)) ||
        fail "resident memory grew with the input: $first_cycle_peak kB after the first cycle," \
            "$STRESS_PEAK_RSS kB at the peak"
    ((hwm - first_cycle_peak <= STRESS_GROWTH_LIMIT_KB)) ||
        fail "the memory high-water mark grew with the input: $hwm kB," \
            "$first_cycle_peak kB after the first cycle"
    break_key
    expect_clean_exit
}
