# End-to-end scenarios for plain mode: the game as lines of text through pipes, with a script
# or a program on the other end, and on a terminal that takes no escape sequences (TERM=dumb,
# --plain) with a person at it. Sourced by run_all.sh after lib.sh and scenarios_game.sh.
# shellcheck disable=SC2015 # (check && check || fail: fails unless both hold, as meant)

TRANSCRIPTS=$HERE/../transcripts

# A scratch folder for a scenario that runs the game on pipes, without tmux; whatever game it
# started in the background ($PLAIN_PID) goes when the scenario ends.
plain_start() {
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/harkimus-e2e-$E2E_NAME.XXXXXX")
    E2E_SOCKET=$E2E_DIR/no-tmux  # fail() looks for a screen to show; there is none
    PLAIN_PID=
    trap '[[ -n $PLAIN_PID ]] && kill "$PLAIN_PID" 2>/dev/null; rm -rf "$E2E_DIR"' EXIT
}
# The input of a golden transcript as run_transcript.cmake makes it: each "#include FILE" line
# FILE's lines, then the notes taken out.
transcript_input() {
    local line
    while IFS= read -r line; do
        if [[ $line == "#include "* ]]; then
            cat "$TRANSCRIPTS/${line#"#include "}"
        else
            printf '%s\n' "$line"
        fi
    done <"$TRANSCRIPTS/$1.in" | grep -v '^#'
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The game in the background, its input the fifo $E2E_DIR/in (held open for writing on fd
# $GAME_IN), its output $E2E_DIR/out.
plain_game() {
    mkfifo "$E2E_DIR/in"
    "$BINARY" "$@" <"$E2E_DIR/in" >"$E2E_DIR/out" 2>"$E2E_DIR/err" &
    PLAIN_PID=$!
    exec {GAME_IN}>"$E2E_DIR/in"
}
send() { printf '%s\n' "$@" >&"$GAME_IN"; }
# The output so far ends with TEXT exactly (line ends included).
output_ends_with() {
    local bytes
    bytes=$(LC_ALL=C && echo "${#1}")
    [[ "$(tail -c "$bytes" "$E2E_DIR/out" && echo x)" == "${1}x" ]]
}
plain_exited() { ! kill -0 "$PLAIN_PID" 2>/dev/null; }
# Waits for the game to end and checks its exit status is 0 and nothing went to stderr.
expect_plain_end() {
    wait_for "the game to end" plain_exited
    local status=0
    wait "$PLAIN_PID" || status=$?
    PLAIN_PID=
    ((status == 0)) || fail "exit status $status, expected 0"
    [[ ! -s $E2E_DIR/err ]] || fail "standard error: $(<"$E2E_DIR/err")"
}

# A whole game through pipes both ways gives the golden transcript, and takes no time: nobody
# waits on the pauses when the input is not a terminal.
scenario_plain_through_pipes() {
    plain_start
    local start ms statuses
    start=$(now_ms)
    transcript_input walkthrough | "$BINARY" | cat >"$E2E_DIR/out"
    statuses=("${PIPESTATUS[@]}")
    ms=$(($(now_ms) - start))
    ((statuses[1] == 0)) || fail "exit status ${statuses[1]}, expected 0"
    cmp -s "$E2E_DIR/out" "$TRANSCRIPTS/walkthrough.chk" ||
        fail "the output differs from walkthrough.chk: $(diff "$TRANSCRIPTS/walkthrough.chk" "$E2E_DIR/out" | head -5)"
    # The title's pauses alone take five seconds when they run.
    ((ms < 5000)) || fail "the whole game took $ms ms"
    echo "the whole walkthrough through pipes in $ms ms" >"$E2E_RESULTS/$E2E_NAME.note"
}

# A program on the other end of the pipes sees each prompt and key-wait hint before it has to
# answer, and a line of text ends a key wait as Enter alone does.
scenario_plain_answers_what_it_reads() {
    plain_start
    plain_game
    wait_for "the title's hint before any input" output_ends_with $'Lämäise vaikka <ENTeR>\n'
    send ""
    wait_for "the credits' hint" output_ends_with $'Läimi <ENTeR>\n'
    send "eteenpäin"
    wait_for "the first prompt, waiting for its line" output_ends_with "COMMAND [A,X]? "
    send X
    wait_for "the exit credits' hint" output_ends_with $'Läimi <ENTeR>\n'
    send "kiitos"
    expect_plain_end
    output_ends_with $'Läimi <ENTeR>\nkiitos\n' || fail "the last line is not the one typed"
    grep -A2 -xF "COMMAND [A,X]? X" "$E2E_DIR/out" | tail -n 1 |
        grep -qxF "Harkimus - Tekstiseikkailusarja OSA II (Yleisön pyynnöstä)." ||
        fail "the exit credits do not follow the X"
    grep -qxF "                             Läimi <ENTeR>" "$E2E_DIR/out" &&
        grep -qxF "eteenpäin" "$E2E_DIR/out" || fail "the credits' wait did not show its line"
}

# SIGINT, SIGTERM, SIGHUP and SIGQUIT end the game as the break key does: status 0, and the
# prompt's line is ended, so the output ends with a whole line.
scenario_plain_signals() {
    plain_start
    local signal
    for signal in INT TERM HUP QUIT; do
        plain_game
        send "" ""
        wait_for "the first prompt before SIG$signal" output_ends_with "COMMAND [A,X]? "
        kill "-$signal" "$PLAIN_PID"
        expect_plain_end
        output_ends_with $'COMMAND [A,X]? \n' || fail "SIG$signal: the output does not end with the prompt's line"
        exec {GAME_IN}>&-
        rm -f "$E2E_DIR/in"
    done
}

# A reader that stops reading (head) while the input never runs dry (yes): the game ends with
# status 0 at its next write, silently, instead of writing on or reading its endless input.
scenario_plain_output_closed() {
    plain_start
    local statuses
    yes "" | "$BINARY" 2>"$E2E_DIR/err" | head -n 300 >/dev/null
    statuses=("${PIPESTATUS[@]}")
    ((statuses[1] == 0)) || fail "exit status ${statuses[1]}, expected 0"
    [[ ! -s $E2E_DIR/err ]] || fail "standard error: $(<"$E2E_DIR/err")"
}

# Standard input or output closed before the start: the game ends with status 0 instead of
# reading or writing some other descriptor that got the number. An output that takes nothing (a
# full disk) is an error: one line on standard error, status 1.
scenario_plain_closed_descriptors() {
    plain_start
    local status
    timeout 20 "$BINARY" <&- >"$E2E_DIR/out" 2>&1
    status=$?
    ((status == 0)) || fail "input closed: exit status $status, expected 0"
    [[ $(tail -n 1 "$E2E_DIR/out") == *"Lämäise vaikka <ENTeR>" ]] ||
        fail "input closed: the game did not end at the title's key wait"
    printf '\n\nA\n' | timeout 20 "$BINARY" >&- 2>"$E2E_DIR/err"
    status=$?
    ((status == 0)) || fail "output closed: exit status $status, expected 0"
    printf '\n\nA\n' | timeout 20 "$BINARY" >/dev/full 2>"$E2E_DIR/err"
    status=$?
    ((status == 1)) || fail "output full: exit status $status, expected 1"
    [[ $(wc -l <"$E2E_DIR/err") == 1 && $(<"$E2E_DIR/err") == "harkimus: "*"No space left on device" ]] ||
        fail "output full: standard error says \"$(<"$E2E_DIR/err")\", not one line of why"
    timeout 20 "$BINARY" --plain <&- >/dev/full 2>"$E2E_DIR/err"
    status=$?
    ((status == 1)) || fail "--plain, output full: exit status $status, expected 1"
    timeout 20 "$BINARY" <&- >&- 2>"$E2E_DIR/err"
    status=$?
    ((status == 0)) || fail "both closed: exit status $status, expected 0"
    [[ ! -s $E2E_DIR/err ]] || fail "standard error: $(<"$E2E_DIR/err")"
}

# Input as scripts and other programs send it: CR LF line ends, bytes that are not UTF-8, an
# arrow key's sequence, a line far over 255 characters, and a last line without its line end.
scenario_plain_odd_input() {
    plain_start
    local long
    long=$(printf 'C%.0s' {1..300})
    {
        printf '\r\n\r\n'
        printf '%s\r\n' A B A A A B C A C A D  # to the plane and its drinks menu, a drink of one's own
        printf '\xff\xfeKossu\e[D\n'
        printf '%s\n' "$long"
        printf 'X'
    } | "$BINARY" >"$E2E_DIR/out" 2>"$E2E_DIR/err"
    local status=$?
    ((status == 0)) || fail "exit status $status, expected 0"
    grep -qxF "Mitä viinaa saisi olla ? ??Kossu" "$E2E_DIR/out" ||
        fail "the drink order is not shown as read"
    grep -A1 -xF "Tilauksesi:" "$E2E_DIR/out" | grep -qxF "??Kossu" ||
        fail "the drink order is not printed back as read"
    grep -qxF "COMMAND [A,B,C,X]? $(printf 'C%.0s' {1..255})" "$E2E_DIR/out" ||
        fail "the long line is not cut at 255 characters"
    grep -qxF "COMMAND [A,B,C,X]? X" "$E2E_DIR/out" || fail "the last line without a line end was lost"
    [[ $(tail -n 1 "$E2E_DIR/out") == *"Läimi <ENTeR>" ]] ||
        fail "the end of input did not end the game at the exit credits' key wait"
}

# A person at a terminal that takes no escape sequences (TERM=dumb): the game writes none and
# leaves the terminal in its own line mode, so the terminal echoes and edits what is typed; the
# pauses take their time.
scenario_plain_dumb_terminal() {
    e2e_start dumb
    wait_for "the banner" on_screen "VIRPAKKOSTUDIOTEHDAS"
    local banner_at
    banner_at=$(now_ms)
    on_screen "shell output before the game" || fail "the shell's output was cleared away"
    tty_settings_as_before || fail "the terminal's settings were changed"
    wait_for "the title's hint" on_screen "Lämäise vaikka <ENTeR>"
    (($(now_ms) - banner_at >= 4500)) || fail "the title came $(($(now_ms) - banner_at)) ms after the banner"
    keys Enter
    wait_for "the credits" on_screen "Yhteyksiä:"
    keys -l "jatka"
    keys Enter
    wait_for "the first prompt" waits_at "COMMAND [A,X]"
    keys -l "B"
    keys BSpace
    keys A Enter
    wait_for "the yard" on_screen "Olet kotipihallasi."
    on_screen "COMMAND [A,X]? A" || fail "the typed command is not shown after its prompt"
    [[ $(screen | grep -cxF "A") == 0 ]] || fail "the typed command was shown twice"
    [[ -z $(tm capture-pane -p -e | tr -cd '\033') ]] || fail "escape sequences on the screen"
    tty_settings_as_before || fail "the terminal's settings were changed"
    keys C-c
    expect_clean_exit
}

# --plain on a terminal that could take escape sequences: the same plain text. A line typed
# during a pause ends the pause and then the title's key wait, as keys typed ahead do; Ctrl-Z
# (SIGTSTP) stops the game and it goes on when continued; Ctrl-\ (SIGQUIT) ends it.
scenario_plain_option_on_a_terminal() {
    e2e_start plain
    wait_for "the banner" on_screen "VIRPAKKOSTUDIOTEHDAS"
    keys Enter
    wait_for "the credits, without a second line" on_screen "Yhteyksiä:"
    [[ -z $(tm capture-pane -p -e | tr -cd '\033') ]] || fail "escape sequences on the screen"
    kill -TSTP "$GAME_PID"
    wait_for "the game to stop" stopped
    kill -CONT "$GAME_PID"
    wait_for "the game to go on" running
    keys Enter
    wait_for "the first prompt" waits_at "COMMAND [A,X]"
    break_key
    expect_clean_exit
}

# Signals whose default ends the process, at a prompt: the game ends, and then the process by
# the signal itself, so that whoever sent it sees it (128 + its number from the shell).
scenario_plain_ending_signals() {
    plain_start
    local signal status
    for signal in USR1 ALRM XCPU RTMIN; do
        plain_game
        send "" ""
        wait_for "the first prompt before SIG$signal" output_ends_with "COMMAND [A,X]? "
        kill "-$signal" "$PLAIN_PID"
        wait_for "the game to end" plain_exited
        status=0
        wait "$PLAIN_PID" || status=$?
        PLAIN_PID=
        ((status == 128 + $(kill -l "$signal"))) || fail "SIG$signal: exit status $status"
        output_ends_with $'COMMAND [A,X]? \n' || fail "SIG$signal: the output does not end with the prompt's line"
        exec {GAME_IN}>&-
        rm -f "$E2E_DIR/in"
    done
}

# With the open-file limit at 4 there is no room for the signal pipe: one line on standard
# error and status 1, not an abort.
scenario_plain_too_few_descriptors() {
    plain_start
    local status=0
    # Only the standard three open: the limit counts from descriptor 0, and the loader needs one
    # more for a moment to map the libraries.
    (
        for fd in /proc/"$BASHPID"/fd/*; do
            fd=${fd##*/}
            ((fd > 2)) && eval "exec $fd>&-"
        done
        ulimit -n 4 && exec "$BINARY" --plain
    ) </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
    ((status == 1)) || fail "exit status $status, expected 1"
    # A sanitizer's runtime finds no descriptor either for its checks of memory (they need a
    # pipe), and its report ends the run with status 1 before the game's own line.
    if [[ ${HARKIMUS_E2E_SANITIZED:-0} == 1 ]]; then
        echo "status 1, the sanitizer's report first" >"$E2E_RESULTS/$E2E_NAME.note"
        return
    fi
    [[ $(wc -l <"$E2E_DIR/err") == 1 && $(<"$E2E_DIR/err") == "harkimus: "* ]] ||
        fail "standard error is not one line of harkimus': $(<"$E2E_DIR/err")"
    [[ ! -s $E2E_DIR/out ]] || fail "the game wrote output: $(head -c 200 "$E2E_DIR/out")"
    echo "$(<"$E2E_DIR/err")" >"$E2E_RESULTS/$E2E_NAME.note"
}

# The walkthrough in every charset iconv knows here that the game takes (it warns about the
# rest and uses UTF-8): no byte of 0x80-0x9F goes out, which an 8-bit terminal may read as a C1
# control (0x9B as CSI), whatever the charset puts there. The glyphs come from the same table
# on the terminal.
scenario_no_c1_byte_in_any_charset() {
    plain_start
    local name taken=0 c1
    command -v iconv >/dev/null || fail "iconv is missing (Debian: libc-bin)"
    transcript_input walkthrough >"$E2E_DIR/in"
    while read -r name; do
        "$BINARY" --plain --charset "$name" <"$E2E_DIR/in" >"$E2E_DIR/out" 2>"$E2E_DIR/err" ||
            fail "$name: exit status $?"
        [[ -s $E2E_DIR/err ]] && continue
        c1=$(LC_ALL=C tr -d '\000-\177\240-\377' <"$E2E_DIR/out" | wc -c)
        ((c1 == 0)) || fail "$name: $c1 bytes of 0x80-0x9F in the walkthrough's output"
        ((taken++))
    done < <(iconv -l | tr ', ' '\n\n' | sed 's,//$,,' | grep -v '^$' | grep -vix 'utf-\?8')
    # CP437, CP850, KOI8-R, MACINTOSH and the ISO 8859 sets at least, under their aliases.
    ((taken >= 50)) || fail "only $taken charsets were taken"
    echo "$taken charset names taken, none with a C1 byte" >"$E2E_RESULTS/$E2E_NAME.note"
}
