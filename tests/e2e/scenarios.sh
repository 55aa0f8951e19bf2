# The end-to-end scenarios, one function each, named scenario_NAME; run_all.sh runs every
# function of that name, each in its own subshell with its own tmux server (lib.sh).

# The title sequence in order and in place, its pauses, and a key for each of the two waits.
scenario_title_and_credits() {
    e2e_start
    wait_for "the banner at row 10, column 33" banner_shown
    local banner_at=$SECONDS
    styled_with 10 " VIRPAKKOSTUDIOTEHDAS " 31 47 || fail "the banner is not red on light grey"
    # Nothing of the shell was painted over: it went into the scrollback.
    not_on_screen "shell output before the game" || fail "the shell's output is still on the screen"
    history | grep -qF "shell output before the game" || fail "the shell's output is not in the scrollback"
    wait_for "the year at row 11, column 32" text_at 11 32 "          1998          "
    wait_for "PRESENTS at row 12, column 33" text_at 12 33 "       PRESENTS       "
    wait_for "the framed title and its hint" title_shown
    ((SECONDS - banner_at >= 4)) || fail "the title came $((SECONDS - banner_at)) s after the banner"
    not_on_screen "VIRPAKKOSTUDIOTEHDAS" || fail "the banner was not cleared away"
    styled_with 10 "Harkimus ja rintaliivit" 92 || fail "the title is not light green"
    styled_with 15 "Lämäise vaikka" 36 || fail "the hint is not cyan"
    keys Space
    wait_for "the credits" credits_shown
    not_on_screen "Harkimus ja rintaliivit" || fail "the title was not cleared away"
    styled_with 1 "Harkimus - Tekstiseikkailusarja" 91 || fail "the first credit line is not light red"
    keys q
    wait_for "the credits to give way" credits_gone
    running || fail "the game is not running after the credits"
    break_key
    expect_clean_exit
}

# One key during a pause cuts it short and also ends the title's key wait at once.
scenario_key_during_pause() {
    e2e_start
    wait_for "the banner" banner_shown
    keys Enter
    wait_for "the credits without a second key" credits_shown
    break_key
    expect_clean_exit
}

# The break key (Ctrl-\) during a pause ends the program at once, the picture left in place.
scenario_break_in_pause() {
    e2e_start
    wait_for "the banner" banner_shown
    break_key
    expect_clean_exit
    banner_shown || fail "the banner is no longer on the screen"
    title_shown && fail "the game went on after the break"
    return 0
}

# Ctrl-C and Ctrl-Z are ordinary keys in raw mode: they advance the key waits, nothing more.
scenario_ctrl_c_and_ctrl_z_are_keys() {
    e2e_start
    to_title
    keys C-c
    wait_for "the credits after Ctrl-C" credits_shown
    running || fail "Ctrl-C did more than press a key"
    keys C-z
    wait_for "the credits to give way after Ctrl-Z" credits_gone
    running || fail "Ctrl-Z stopped the game"
    break_key
    expect_clean_exit
}

# Break signals from outside end the game as the break key does, wherever it is.
signal_ends_game() {
    local signal=$1 where=$2
    e2e_start
    case $where in
        pause) wait_for "the banner" banner_shown ;;
        title) to_title ;;
        credits) to_credits ;;
    esac
    local before
    before=$(screen)
    kill "-$signal" "$GAME_PID"
    expect_clean_exit
    if [[ $where == pause ]]; then
        # The next line of the banner may just have come; the framed title must not.
        banner_shown || fail "the banner is no longer on the screen"
        title_shown && fail "the game went on after SIG$signal"
    else
        [[ $(screen) == "$before" ]] || fail "the screen changed at the end"
    fi
    return 0
}
scenario_sigterm_at_title() { signal_ends_game TERM title; }
scenario_sigint_in_pause() { signal_ends_game INT pause; }
scenario_sighup_at_credits() { signal_ends_game HUP credits; }
scenario_sigquit_in_pause() { signal_ends_game QUIT pause; }

# A crash still gives the terminal back (the crash handler restores it), and the process dies
# of the signal as it would have.
scenario_crash_restores_terminal() {
    e2e_start
    to_title
    kill -SEGV "$GAME_PID"
    wait_for "the program to end" exited
    [[ $(<"$E2E_DIR/status") == $((128 + $(kill -l SEGV))) ]] ||
        fail "exit status $(<"$E2E_DIR/status"), expected death by SIGSEGV"
    [[ $(<"$E2E_DIR/stty_before") == "$(<"$E2E_DIR/stty_after")" ]] || fail "stty -g differs after the crash"
    cursor_visible || fail "the cursor is hidden after the crash"
}

# SIGTSTP from outside gives the terminal back while stopped; SIGCONT takes it over again
# and repaints whatever was drawn over the picture meanwhile.
scenario_suspend_and_continue() {
    e2e_start
    to_title
    tty_settings_changed || fail "the terminal is not in raw mode while the game runs"
    kill -TSTP "$GAME_PID"
    wait_for "the game to stop" stopped
    wait_for "the terminal settings of before while stopped" tty_settings_as_before
    cursor_visible || fail "the cursor is hidden while stopped"
    printf '\033[2J\033[Hscribble' >"$PANE_TTY"
    wait_for "the scribble" on_screen scribble
    kill -CONT "$GAME_PID"
    wait_for "the title repainted" title_shown
    wait_for "the scribble to go" not_on_screen scribble
    wait_for "raw mode again" tty_settings_changed
    keys Space
    wait_for "the credits" credits_shown
    break_key
    expect_clean_exit
}

# A terminal smaller than 80x25 shows a notice while the game waits; back at full size it is
# painted in full.
scenario_small_terminal() {
    e2e_start
    to_title
    tm resize-window -x 70 -y 20
    # A no-break space holds "(now 70x20)." together.
    wait_for "the Finnish notice" on_screen "Suurenna pääteikkuna vähintään 80x24 merkin kokoiseksi (nyt"$'\u00a0'"70x20)."
    wait_for "the English notice" on_screen "Please make the terminal window at least 80x24 characters (now"$'\u00a0'"70x20)."
    not_on_screen "Harkimus ja rintaliivit" || fail "the picture is still shown beside the notice"
    keys Space
    tm resize-window -x 30 -y 8
    wait_for "the shorter notice" on_screen "(30x8); 80x24 is needed."
    tm resize-window -x 80 -y 25
    wait_for "the credits painted in full" credits_shown
    not_on_screen "80x24" || fail "the notice is still on the screen"
    tm resize-window -x 100 -y 30
    wait_for "a full repaint on a larger terminal" credits_shown
    break_key
    expect_clean_exit
}

# While only the notice can be seen the game is held: the title's five seconds of pauses do
# not run out unseen, and go on once the terminal is large enough again.
seconds_since() { ((SECONDS - $1 >= $2)); }
scenario_held_while_too_small() {
    e2e_start
    tm resize-window -x 80 -y 23
    local since=$SECONDS
    wait_for "the notice" on_screen "80x23)."
    wait_for "six seconds with only the notice to see" seconds_since "$since" 6
    tm resize-window -x 80 -y 25
    wait_for "the banner painted again" text_at 10 33 " VIRPAKKOSTUDIOTEHDAS "
    not_on_screen "Harkimus ja rintaliivit" || fail "the title went on while it could not be seen"
    wait_for "the pauses to go on" on_screen "Harkimus ja rintaliivit"
    break_key
    expect_clean_exit
}

# Without a terminal (input from /dev/null, output to a file) the game is plain text: the
# title screens as lines, no escape sequence, no time spent in pauses; the end of input ends it
# at the first key wait.
scenario_no_terminal() {
    e2e_start notty
    expect_clean_exit
    local out=$E2E_DIR/output
    grep -qF "VIRPAKKOSTUDIOTEHDAS" "$out" || fail "no banner in the output"
    grep -qxF "                           |    Harkimus ja rintaliivit   |" "$out" ||
        fail "no title row in the output"
    [[ $(grep -cF "Lämäise vaikka <ENTeR>" "$out") == 1 ]] || fail "the hint is not there once"
    [[ $(tail -n 1 "$out") == *"Lämäise vaikka <ENTeR>" ]] || fail "the output goes on after the hint"
    grep -qF "Läimi" "$out" && fail "the game went past the title without a line of input"
    LC_ALL=C grep -q $'\e' "$out" && fail "an escape sequence in the output"
    return 0
}

# The terminal goes away under the game (its pane is killed): the game ends as by a break,
# with status 0, instead of hanging on or spinning.
scenario_terminal_gone() {
    e2e_start hangup
    to_title
    tm kill-pane
    wait_for "the program to end" exited
    [[ $(<"$E2E_DIR/status") == 0 ]] || fail "exit status $(<"$E2E_DIR/status"), expected 0"
    [[ -z $(process_state) ]] || fail "the game is still there"
}

# The output goes away (its reader left, here while the title's pauses run with a person at the
# terminal): the game ends with status 0 at its next write, says nothing and leaves the
# terminal's settings as they were.
scenario_output_gone() {
    e2e_start short_reader
    expect_clean_exit
    [[ -z $(process_state) ]] || fail "the game is still there"
    on_screen "harkimus" && fail "a message after the output went away"
    return 0
}

# The credits, then the briefing with the first scene.
to_first_prompt() {
    to_credits
    keys Space
    wait_for "the briefing and its first command prompt" first_prompt_shown
}

# "X" at the first prompt shows the exit credits; a key then ends the program, the credits
# left on the screen.
scenario_exit_credits() {
    e2e_start
    to_first_prompt
    keys X Enter
    wait_for "the exit credits" credits_shown
    running || fail "the game ended before the exit credits' key"
    keys Space
    expect_clean_exit
    credits_shown || fail "the exit credits are no longer on the screen"
}

# The break key while a command is half typed ends at once, the typed text left in place.
scenario_break_at_prompt() {
    e2e_start
    to_first_prompt
    keys A B
    wait_for "the typed text" text_at 23 1 "COMMAND [A,X]? AB"
    break_key
    expect_clean_exit
    text_at 23 1 "COMMAND [A,X]? AB" || fail "the typed text is no longer on the screen"
}
