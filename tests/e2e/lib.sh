# Helpers for the end-to-end scenarios: each scenario runs the real binary in a tmux server of
# its own, drives it with send-keys and signals, and reads it back with capture-pane. Sourced
# by run_all.sh in the subshell that runs one scenario, which sets BINARY (the program),
# E2E_NAME (the scenario) and E2E_RESULTS (where a failure leaves its reason).

# Seconds any one screen may take to appear: generous, for a machine busy with other builds
# (the stand-in terminal, standin.py, takes the same bound from the environment).
export E2E_TIMEOUT=${E2E_TIMEOUT:-30}

# The wrapper the pane runs: it records the terminal settings before and after the game and
# its exit status, then keeps the pane open so that the last screen can still be read.
write_wrapper() {
    cat >"$E2E_DIR/wrapper.sh" <<'EOF'
#!/bin/bash
dir=$1 binary=$2 mode=$3
echo $$ >"$dir/wrapper_pid"  # the sleep at the end keeps this pid
if [[ $mode == hangup ]]; then
    trap '' HUP  # outlive the terminal to record how the game ended
    mode=tty
fi
echo "shell output before the game"
stty -g >"$dir/stty_before"
case $mode in
    tty) bash -c 'echo $$ >"$1/pid" && exec "$2"' _ "$dir" "$binary" ;;
    dumb) bash -c 'echo $$ >"$1/pid" && TERM=dumb exec "$2"' _ "$dir" "$binary" ;;
    plain) bash -c 'echo $$ >"$1/pid" && exec "$2" --plain' _ "$dir" "$binary" ;;
    command) bash -c 'echo $$ >"$1/pid" && eval "exec $(<"$1/command")"' _ "$dir" ;;
    notty) bash -c 'echo $$ >"$1/pid" && exec "$2" </dev/null >"$1/output" 2>&1' _ "$dir" "$binary" ;;
    pipe_in) bash -c 'echo $$ >"$1/pid" && exec "$2" <"$1/input"' _ "$dir" "$binary" ;;
    short_reader)
        bash -c 'echo $$ >"$1/pid" && exec "$2"' _ "$dir" "$binary" | head -c 100 >/dev/null
        exit_status=${PIPESTATUS[0]}
        (exit "$exit_status")
        ;;
esac
echo $? >"$dir/status.part"
stty -g >"$dir/stty_after"
mv "$dir/status.part" "$dir/status"
exec sleep 100000
EOF
}

tm() { tmux -u -S "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"; }

e2e_cleanup() {
    tm kill-server 2>/dev/null
    [[ -s $E2E_DIR/wrapper_pid ]] && kill "$(<"$E2E_DIR/wrapper_pid")" 2>/dev/null
    rm -rf "$E2E_DIR"
}

# e2e_start [tty|dumb|plain|notty|hangup|short_reader|pipe_in]: a private 80x25 tmux server
# running the game, its input and output the pane's terminal (tty; dumb with TERM=dumb, plain
# with --plain) or neither (notty: input from /dev/null, output to a file, which makes it plain
# text); hangup is tty with a wrapper that survives the loss of the terminal; short_reader sends
# the (plain) output into a pipe whose reader leaves after 100 bytes; pipe_in takes the input
# from the fifo $E2E_DIR/input instead (the game starts once a writer opens it); command runs
# the shell command line that E2E_COMMAND holds.
# E2E_COLUMNS and E2E_ROWS give the pane another size.
e2e_start() {
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/harkimus-e2e-$E2E_NAME.XXXXXX")
    E2E_SOCKET=$E2E_DIR/tmux.sock
    trap e2e_cleanup EXIT
    printf 'set -g status off\nset -g history-limit 5000\n' >"$E2E_DIR/tmux.conf"
    write_wrapper
    [[ ${1:-tty} == pipe_in ]] && mkfifo "$E2E_DIR/input"
    [[ ${1:-tty} == command ]] && printf '%s\n' "$E2E_COMMAND" >"$E2E_DIR/command"
    tm new-session -d -x "${E2E_COLUMNS:-80}" -y "${E2E_ROWS:-25}" "bash '$E2E_DIR/wrapper.sh' '$E2E_DIR' '$BINARY' '${1:-tty}'" ||
        fail "tmux did not start"
    wait_for "the game to start" test -s "$E2E_DIR/pid"
    GAME_PID=$(<"$E2E_DIR/pid")
    PANE_TTY=$(tm display -p '#{pane_tty}')
}

fail() {
    {
        echo "--- screen:"
        tm capture-pane -p 2>/dev/null
        echo "---"
    } >&2
    echo "$*" >"$E2E_RESULTS/$E2E_NAME.reason"
    echo "FAIL: $*" >&2
    exit 1
}

# try_wait DESCRIPTION COMMAND...: polls COMMAND until it succeeds; 1 when time is up. Every
# 50 ms for the first second, then every 200 ms: a long wait (a pause of seconds) need not
# start a tmux client 20 times a second while dozens of scenarios poll at once.
try_wait() {
    local deadline=$((SECONDS + E2E_TIMEOUT)) polls=0
    shift  # the description is for the reader
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        if ((polls++ < 20)); then sleep 0.05; else sleep 0.2; fi
    done
}
# wait_for DESCRIPTION COMMAND...: the same, but a timeout fails the scenario.
wait_for() {
    try_wait "$@" || fail "timed out waiting for $1"
}

screen() { tm capture-pane -p -N; }
screen_row() { screen | sed -n "${1}p"; }
history() { tm capture-pane -p -S - -E -1; }

# text_at ROW COLUMN TEXT: TEXT stands on the screen from (ROW, COLUMN), both 1-based. Blanks
# the game erased rather than wrote do not come back from capture-pane at the end of a line.
text_at() {
    local line
    line="$(screen_row "$1")$(printf '%80s' '')"
    [[ ${line:$(($2 - 1)):${#3}} == "$3" ]]
}
on_screen() { screen | grep -qF -- "$1"; }
not_on_screen() { ! on_screen "$1"; }

# styled_with ROW TEXT CODE...: the colour codes in force where TEXT starts on ROW include
# every CODE (SGR numbers as tmux reports them, 31 red, 47 light grey background, ...).
styled_with() {
    local line before sgr code re=$'((\e\\[[0-9;]*m)+)$'
    line=$(tm capture-pane -p -e -N | sed -n "${1}p")
    before=${line%%"$2"*}
    [[ $before != "$line" && $before =~ $re ]] || return 1
    sgr=${BASH_REMATCH[1]}
    shift 2
    for code; do
        [[ $sgr =~ (\[|;)$code(;|m) ]] || return 1
    done
}

cursor_visible() { [[ $(tm display -p '#{cursor_flag}') == 1 ]]; }
exited() { [[ -f $E2E_DIR/status ]]; }
process_state() { awk '{ print $3 }' "/proc/$GAME_PID/stat" 2>/dev/null; }
stopped() { [[ $(process_state) == T ]]; }
running() { [[ $(process_state) == [RS] ]]; }
tty_settings() { stty -g -F "$PANE_TTY"; }
tty_settings_as_before() { [[ $(tty_settings) == "$(<"$E2E_DIR/stty_before")" ]]; }
tty_settings_changed() { ! tty_settings_as_before; }

keys() { tm send-keys "$@"; }
# Ctrl-\, which the game takes for the break key.
# shellcheck disable=SC1003 # (a trailing backslash, no escaped quote)
break_key() { keys 'C-\'; }

# The screens of the title sequence and the credits.
banner_shown() { text_at 10 33 " VIRPAKKOSTUDIOTEHDAS "; }
title_shown() {
    # shellcheck disable=SC1003 # (backslashes, no escaped quote)
    text_at 8 28 '/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\' && text_at 10 33 "Harkimus ja rintaliivit" &&
        text_at 12 28 '\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/' && text_at 15 33 "Lämäise vaikka <ENTeR>"
}
credits_shown() {
    text_at 1 1 "Harkimus - Tekstiseikkailusarja OSA II (Yleisön pyynnöstä)." &&
        text_at 7 1 "Yhteyksiä:" && text_at 15 30 "Läimi <ENTeR>"
}
credits_gone() { ! text_at 15 30 "Läimi <ENTeR>"; }
first_prompt_shown() { text_at 23 1 "COMMAND [A,X]? "; }

# After the end: status 0, the terminal settings as before, the cursor shown.
expect_clean_exit() {
    wait_for "the program to end" exited
    local status
    status=$(<"$E2E_DIR/status")
    [[ $status == 0 ]] || fail "exit status $status, expected 0"
    [[ $(<"$E2E_DIR/stty_before") == "$(<"$E2E_DIR/stty_after")" ]] ||
        fail "stty -g differs: $(<"$E2E_DIR/stty_before") before, $(<"$E2E_DIR/stty_after") after"
    cursor_visible || fail "the cursor is hidden after the end"
}

# Title sequence to the framed title's key wait (the pauses take about five seconds).
to_title() {
    wait_for "the banner at row 10, column 33" banner_shown
    wait_for "the framed title and its hint" title_shown
}
to_credits() {
    to_title
    keys Space
    wait_for "the credits" credits_shown
}
