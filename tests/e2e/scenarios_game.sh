# End-to-end scenarios for the game itself: the whole story from the title to the signpost and
# each of its endings, every way out from the middle of a game, and resizing mid-game. Sourced
# by run_all.sh after lib.sh, like scenarios.sh.
# shellcheck disable=SC2015 # (check && check || fail: fails unless both hold, as meant)

DRINK="Koskenkorva"
SEPARATOR=----------------------------------------------------------
# The signpost scene as it waits for its command: rows 11-22 of the shared golden screen (which
# ends with the command typed), the empty row and the prompt.
SIGNPOST_SCENE="$(sed -n 11,22p "$HERE/../goldens/signpost.txt")

COMMAND [A,B,C,X]?"

# COMMANDS...: each command typed and sent with Enter, all in one go (type-ahead).
commands() {
    local command args=()
    for command; do args+=("$command" Enter); done
    keys "${args[@]}"
}
typed_line() { keys -l "$1" && keys Enter; }

# The winning path, written once for every test: tests/walkthrough.keys.
WALKTHROUGH="$HERE/../walkthrough.keys"
# walkthrough_lines FROM TO: the path's lines typed from the prompt of FROM up to the prompt of
# TO, places that its "# at PLACE" notes name; fails where it names no such places.
walkthrough_lines() {
    awk -v from="$1" -v to="$2" '
        /^# at / {
            place = $3
            sub(/:$/, "", place)
            if (place == from) { on = 1; seen_from = 1 }
            if (place == to && seen_from) { on = 0; seen_to = 1 }
            next
        }
        /^#/ { next }
        on { print }
        END { exit !(seen_from && seen_to) }' "$WALKTHROUGH"
}
# walk FROM TO: types that stretch of the path, each line with Enter, all in one go (type-ahead).
walk() {
    local lines line
    lines=$(walkthrough_lines "$1" "$2") || fail "the walkthrough has no way from $1 to $2"
    while IFS= read -r line; do typed_line "$line"; done <<<"$lines"
}
# The name the path signs the hotel register with.
GUEST_NAME=$(walkthrough_lines hotel_registration hotel_room)

# The screen without the blanks that end its rows.
plain_screen() { screen | sed 's/ *$//'; }
plain_row() { plain_screen | sed -n "${1}p"; }
# The number of the last row that holds text, and that text.
last_text_row() { plain_screen | awk 'NF { n = NR } END { print n + 0 }'; }
last_text() { plain_row "$(last_text_row)"; }
plain_screen_is() { [[ $(plain_screen) == "$1" ]]; }
last_text_is() { [[ $(last_text) == "$1" ]]; }
last_text_ends_with() { [[ $(last_text) == *"$1" ]]; }
# The prompt the game waits at: the last row with text is PROMPT followed by "? " and nothing
# else (the row's trailing blanks are cut, so "? " shows as "?").
waits_at() { last_text_is "$1?"; }
# foreground_is ROW TEXT CODE: the foreground in force where TEXT starts on ROW is CODE (as tmux
# reports it: 31 red, 36 cyan, 95 light magenta, ...), however far back on the row it was set.
foreground_is() {
    local line before fg=39 re=$'\e\\[([0-9;]*)m' code
    line=$(tm capture-pane -p -e -N | sed -n "${1}p")
    before=${line%%"$2"*}
    [[ $before != "$line" ]] || return 1
    while [[ $before =~ $re ]]; do
        for code in ${BASH_REMATCH[1]//;/ }; do
            [[ $code == 3[0-9] || $code == 9[0-7] || $code == 0 ]] && fg=$code
        done
        before=${before#*"${BASH_REMATCH[0]}"}
    done
    [[ $fg == "$3" ]]
}
# answered WHAT TEXT PROMPT CODE: the game answers a command with the line TEXT, whose first word
# is in the foreground CODE (as foreground_is takes it), and waits at PROMPT again. ANSWER_ROW is
# then the row of TEXT.
answered() {
    wait_for "$1" on_screen "$2"
    wait_for "the prompt after $1" waits_at "$3"
    ANSWER_ROW=$(row_of "$2")
    foreground_is "$ANSWER_ROW" "${2%% *}" "$4" || fail "$1 is not in the foreground $4"
}
# 1-based row and column of the cursor.
cursor_at() { tm display -p '#{cursor_y} #{cursor_x}' | awk '{ print $1 + 1, $2 + 1 }'; }
# The number of the last row that reads TEXT and nothing else.
row_of() { plain_screen | grep -nxF -- "$1" | tail -1 | cut -d: -f1; }

# The quick way to the first prompt: a key in each of the three pauses of the title sequence
# cuts them all short. The first two keys end the title's and the credits' key waits; the third,
# a Backspace, reaches the first command prompt, where it erases nothing.
quick_start() {
    e2e_start "${1:-tty}"
    title_to_first_prompt
}
# From the banner, a key in each of the title's pauses, to the first command prompt.
title_to_first_prompt() {
    wait_for "the banner" banner_shown
    keys Space
    wait_for "the year" text_at 11 32 "          1998          "
    keys Space
    wait_for "PRESENTS" text_at 12 33 "       PRESENTS       "
    keys BSpace
    wait_for "the first command prompt" first_prompt_shown
}

journey_menu_shown() { waits_at "COMMAND [A,B,X]" && on_screen "Ja sitten?"; }
signpost_shown() { waits_at "COMMAND [A,B,C,X]" && on_screen "Eteen     : Tännne vaan!"; }

# From the start straight to the signpost, everything typed ahead.
quick_to_signpost() {
    quick_start
    walk home signpost
    wait_for "the signpost" signpost_shown
}

# What the screen shows after the program has ended: the picture it showed before (BEFORE, as
# plain_screen gave it), and the cursor at the start of the line below its lowest row of text,
# for the shell's prompt. A picture that reaches the last row has moved up a row for that line.
expect_picture_above_prompt() {
    local before=$1 lowest
    lowest=$(awk 'NF { n = NR } END { print n + 0 }' <<<"$before")
    if ((lowest < 25)); then
        [[ $(plain_screen) == "$before" ]] || fail "the screen changed at the end"
        [[ $(cursor_at) == "$((lowest + 1)) 1" ]] ||
            fail "the cursor is at $(cursor_at) after the end, not below row $lowest of the picture"
    else
        [[ $(plain_screen | sed -n 1,24p) == "$(sed -n 2,25p <<<"$before")" &&
            -z $(plain_row 25) ]] || fail "the picture did not move up a row for the prompt"
        [[ $(cursor_at) == "25 1" ]] ||
            fail "the cursor is at $(cursor_at) after the end, not on the row below the picture"
    fi
}

# ---- The whole story ------------------------------------------------------------------------

# Title to signpost on the winning path, checking the screens that matter on the way, then "A"
# at the signpost: the program ends at once, the signpost and the command left on the screen.
scenario_playthrough() {
    e2e_start
    to_first_prompt
    text_at 1 1 "Olet juuri palannut edellisestä keikastasi" ||
        fail "the briefing does not start on row 1"
    text_at 14 1 "CAPS LOCK päälle! Vain ISOT kirjaimet käy!                     (Freeware)" ||
        fail "the Caps Lock warning is not on row 14"
    styled_with 14 "CAPS LOCK" 31 || fail "the Caps Lock warning is not red"
    text_at 17 1 "$SEPARATOR" || fail "no separator on row 17"
    styled_with 17 "$SEPARATOR" 36 || fail "the separator is not cyan"
    text_at 18 1 "Pomosi häipyi. Olet yksin kotona." ||
        fail "the home scene's header is not on row 18"
    text_at 20 1 "A) Pihalle" && text_at 21 1 "X) Lopeta" ||
        fail "the home options are not on rows 20-21"
    styled_with 20 "A) Pihalle" 32 || fail "the option lines are not green"
    [[ $(cursor_at) == "23 16" ]] || fail "the cursor is at $(cursor_at), not behind the prompt"
    cursor_visible || fail "the cursor is hidden at the command prompt"

    # To the bank counter and withdraw: the payout, a pause, and the bank again.
    walk home bank_again
    wait_for "the payout" on_screen "Nostat 100 tmk rahaa tililtäsi"
    wait_for "the bank after the payout" waits_at "COMMAND [A,B,X]"
    on_screen "Olet pankissa." || fail "the bank was not drawn after the payout"

    # To the airport: no ticket yet, then the tickets and the plane.
    walk bank_again home_airport
    commands C
    wait_for "the refusal without a ticket" on_screen "Sinulla ei ole matkalippua!"
    walk home_airport plane
    wait_for "the plane" on_screen "Olet Lentokoneessa."
    on_screen "Matkaliput ovat hallussasi" || fail "no tickets were bought"

    # A Kossu, then a drink of one's own, read back; then sleep until the arrival.
    commands A B
    wait_for "the Kossu" on_screen "Kossua koneeseen ;!"
    commands A D
    wait_for "the drink order" waits_at "Mitä viinaa saisi olla "
    typed_line "$DRINK"
    wait_for "the order read back" on_screen "Nautit täysin siemauksin! =P"
    plain_screen | grep -A1 -xF "Tilauksesi:" | grep -qxF "$DRINK" ||
        fail "the drink order is not read back below \"Tilauksesi:\""
    walk plane hot_airport
    wait_for "the hot airport" waits_at "COMMAND [A,B,C,D,X]"
    on_screen "Astut ulos koneesta. Lentokenttä on ihan tulikuuma" || fail "no arrival"

    # Money exchange; outside, the camel refused without the language (red, right below).
    walk hot_airport hot_airport_again
    answered "the money exchange" "Saat läjän epämääräisillä koukeroilla varustettuja rahoja." \
        "COMMAND [A,B,C,D,X]" 31
    walk hot_airport_again outside
    commands B
    answered "the refusal at the camel rental" "Et osaa mölytä vielä paikallista kieltä." \
        "COMMAND [A,B,X]" 31
    [[ $(plain_row $((ANSWER_ROW - 1))) == "COMMAND [A,B,X]? B" ]] ||
        fail "the refusal does not stand right below the typed command"

    # The hotel register: the name typed with ä and ö is echoed and then shown back.
    walk outside hotel_registration
    wait_for "the name prompt" waits_at "Nimesi "
    text_at 2 1 "Kirjoitappas nyt nimesi kirjaan." || fail "the register is not on a cleared screen"
    keys -l "$GUEST_NAME"
    wait_for "the typed name echoed" text_at 4 1 "Nimesi ? $GUEST_NAME"
    foreground_is 4 "$GUEST_NAME" 36 || fail "the typed name is not echoed in cyan"
    keys Enter
    wait_for "the name shown back" \
        text_at 1 1 "Sinut tunnetaan nyt hotellissa siis nimellä $GUEST_NAME"
    foreground_is 1 "$GUEST_NAME" 95 || fail "the name line is not light magenta"
    wait_for "the hotel room" waits_at "COMMAND [A,B,X]"
    on_screen "Olet hotellihuoneessasi." || fail "not in the hotel room"

    # The language lesson, then the camel: three choices and their summary.
    walk hotel_room hotel_room_again
    wait_for "the lesson" on_screen "Nyt sitten eikun menox sano..."
    on_screen "\$\$@£££\${[{[åäå'pä... ?I" || fail "the lesson's alphabet is not shown as written"
    walk hotel_room_again camel_type_menu
    wait_for "the camel rental" text_at 3 1 "Valitse kamelityyppi."
    walk camel_type_menu camel_model_menu
    wait_for "the model menu" on_screen "Valintasi: Kaksikyttyräinen"
    walk camel_model_menu journey_menu
    wait_for "the journey menu" journey_menu_shown
    local summary
    summary=$(plain_screen | sed -n 2,7p)
    [[ $summary == "Valintasi:
**************
Tyyppi       : Kaksikyttyräinen
Vuosimalli   : Tämän vuoden malli
Teholuokitus : Normaalikunto
**************" ]] || fail "the camel summary reads: $summary"
    foreground_is 4 "Kaksikyttyräinen" 95 || fail "the summary's values are not light magenta"

    # No search without gear; the gear; the desert with a rest; the crossroads; the signpost.
    commands A
    answered "the refusal without gear" "Sinulla ei ole matkavarusteita!" "COMMAND [A,B,X]" 31
    walk journey_menu journey_menu_again
    wait_for "the travel gear" on_screen "-Elektroniikkapelin"
    walk journey_menu_again desert
    commands B
    answered "the rest" "Pelailet hetken elektroniikkapeliä, juot ja syöt." "COMMAND [A,B,X]" 95
    walk desert signpost
    wait_for "the signpost" signpost_shown
    [[ $(plain_screen | sed -n 12,25p) == "$SIGNPOST_SCENE" ]] || fail "the signpost scene is not on rows 12 to 25"
    styled_with 13 "Katselet" 93 || fail "the signpost's header is not yellow"

    signpost_ends_game A
}

# LETTER at the signpost ends the program at once: the only change to the screen is the typed
# command and the new line after it (one scroll), the cursor shown at row 25, column 1.
signpost_ends_game() {
    local before
    before=$(plain_screen)
    commands "$1"
    expect_clean_exit
    [[ $(plain_row 24) == "COMMAND [A,B,C,X]? $1" ]] || fail "the typed command is not on row 24"
    [[ $(plain_row 25) == "" ]] || fail "row 25 is not empty: $(plain_row 25)"
    [[ $(plain_screen | sed -n 1,23p) == "$(sed -n 2,24p <<<"$before")" ]] ||
        fail "the signpost scene is no longer on the screen as it was"
    text_at 11 1 "$SEPARATOR" && text_at 12 1 "Katselet opaskylttiä." ||
        fail "the signpost is no longer on rows 11 and 12"
    [[ $(cursor_at) == "25 1" ]] || fail "the cursor is at $(cursor_at), not at row 25, column 1"
}

scenario_signpost_right() {
    quick_to_signpost
    signpost_ends_game B
}

# "D" is no option: the signpost is drawn again below it; "C" then ends the game.
scenario_signpost_redraw_then_ahead() {
    quick_to_signpost
    commands D
    wait_for "the signpost drawn again" signpost_shown
    [[ $(plain_row 10) == "COMMAND [A,B,C,X]? D" ]] ||
        fail "the typed \"D\" does not stand above the redrawn signpost"
    [[ $(plain_row 12) == "$SEPARATOR" && $(plain_row 13) == "Katselet opaskylttiä." ]] ||
        fail "the signpost was not drawn again below the \"D\""
    running || fail "the game ended on \"D\""
    signpost_ends_game C
}

# "X" at the signpost leads to the exit credits, and a key then ends the program.
scenario_signpost_quit() {
    quick_to_signpost
    commands X
    wait_for "the exit credits" credits_shown
    not_on_screen "Katselet opaskylttiä." || fail "the exit credits are not on a cleared screen"
    running || fail "the game ended before the exit credits' key"
    local before
    before=$(plain_screen)
    keys q
    expect_clean_exit
    expect_picture_above_prompt "$before"
    [[ $(cursor_at) == "16 1" ]] || fail "the cursor is at $(cursor_at), not below the hint"
}

# ---- Every way out ----------------------------------------------------------------------------

# The break key in a key wait ends at once: the screen stays as it was, and the cursor, which
# the wait had placed at the start of the hint, goes to the start of the row below the hint, so
# that the shell's prompt does not write over it.
break_in_key_wait() {
    local before
    before=$(plain_screen)
    break_key
    expect_clean_exit
    expect_picture_above_prompt "$before"
    [[ $(cursor_at) == "16 1" ]] || fail "the cursor is at $(cursor_at), not below the hint"
}
scenario_break_at_title_wait() {
    e2e_start
    to_title
    break_in_key_wait
    title_shown || fail "the title is no longer on the screen"
}
scenario_break_at_credits_wait() {
    e2e_start
    to_credits
    break_in_key_wait
}
scenario_break_at_exit_credits() {
    quick_start
    commands X
    wait_for "the exit credits" credits_shown
    break_in_key_wait
}

# The break key in the pause after the bank's payout ends the pause, and the game ends at its
# next output: the payout is the last thing on the screen; the bank is not drawn again.
scenario_break_in_payout_pause() {
    quick_start
    walk home bank_again
    wait_for "the payout" on_screen "Nostat 100 tmk rahaa tililtäsi"
    break_key
    expect_clean_exit
    [[ $(last_text) == "Nostat 100 tmk rahaa tililtäsi" ]] ||
        fail "the game went on after the payout (the break came too late or did not end the pause)"
}

# A break signal at a command prompt mid-game, with a command half typed: the game ends at once,
# the screen and the typed text left as they were, the cursor below them.
signal_at_prompt() {
    local signal=$1 prompt=$2 before
    wait_for "the prompt $prompt" waits_at "$prompt"
    keys B
    wait_for "the half-typed command" last_text_is "$prompt? B"
    before=$(plain_screen)
    kill "-$signal" "$GAME_PID"
    expect_clean_exit
    expect_picture_above_prompt "$before"
}
scenario_sigint_on_the_plane() {
    quick_start
    walk home plane
    wait_for "the plane" on_screen "Olet Lentokoneessa."
    signal_at_prompt INT "COMMAND [A,B,C,X]"
}
scenario_sigterm_in_the_hotel_room() {
    quick_start
    walk home hotel_room
    wait_for "the hotel room" on_screen "Olet hotellihuoneessasi."
    signal_at_prompt TERM "COMMAND [A,B,X]"
}
scenario_sighup_at_the_camel_rental() {
    quick_start
    walk home camel_type_menu
    wait_for "the camel rental" text_at 3 1 "Valitse kamelityyppi."
    signal_at_prompt HUP "COMMAND [A,B,X]"
}
scenario_sigquit_at_the_signpost() {
    quick_to_signpost
    signal_at_prompt QUIT "COMMAND [A,B,C,X]"
}

# The end of input at a command prompt mid-game (the input is a pipe here, closed by its
# writer): the game ends as by the break key.
scenario_end_of_input_mid_game() {
    e2e_start pipe_in
    local input before
    exec {input}<>"$E2E_DIR/input"
    wait_for "the framed title" title_shown
    printf ' ' >&"$input"
    wait_for "the credits" credits_shown
    printf ' ' >&"$input"
    wait_for "the first command prompt" first_prompt_shown
    printf 'A\r' >&"$input"
    wait_for "the yard" text_at 3 1 "Olet kotipihallasi."
    printf 'B' >&"$input"
    wait_for "the half-typed command" last_text_is "COMMAND [A,B,X]? B"
    before=$(plain_screen)
    exec {input}>&-
    expect_clean_exit
    expect_picture_above_prompt "$before"
}

# The pane closed under the game at a command prompt mid-game: it ends with status 0 (seen by
# the wrapper, which outlives the terminal) instead of hanging on.
scenario_pane_closed_mid_game() {
    quick_start hangup
    walk home bank
    wait_for "the bank" on_screen "Olet pankissa."
    wait_for "the bank's prompt" waits_at "COMMAND [A,B,X]"
    tm kill-pane
    wait_for "the program to end" exited
    [[ $(<"$E2E_DIR/status") == 0 ]] || fail "exit status $(<"$E2E_DIR/status"), expected 0"
    [[ -z $(process_state) ]] || fail "the game is still there"
}

# ---- Resizing mid-game ------------------------------------------------------------------------

# Too small a window shows the notice in place of the picture; back at 80x25 the picture is
# exactly as before. The game goes on meanwhile: a command typed while small has had its effect
# when the window grows again.
scenario_resize_mid_game() {
    quick_start
    walk home bank
    wait_for "the bank" on_screen "Olet pankissa."
    wait_for "the bank's prompt" waits_at "COMMAND [A,B,X]"
    # Compared as text: a repaint writes blanks where the terminal had cleared cells, which
    # tmux tells apart although they look the same.
    local before cursor_before
    before=$(plain_screen)
    cursor_before=$(cursor_at)
    tm resize-window -x 60 -y 20
    wait_for "the notice" on_screen "60x20)."
    not_on_screen "Olet pankissa." || fail "the picture is still shown beside the notice"
    tm resize-window -x 80 -y 25
    wait_for "the picture as before" plain_screen_is "$before"
    foreground_is 18 "$SEPARATOR" 36 && foreground_is 21 "A) Jonota tiskille" 32 &&
        foreground_is 25 "COMMAND" 37 || fail "the colours were not repainted"
    [[ $(cursor_at) == "$cursor_before" ]] ||
        fail "the cursor is at $(cursor_at), not at $cursor_before"
    cursor_visible || fail "the cursor is hidden at the prompt after the resize"

    # Two rows short is too small as well; the bank counter is chosen while small.
    tm resize-window -x 80 -y 23
    wait_for "the notice for 80x23" on_screen "80x23)."
    commands A
    tm resize-window -x 50 -y 12
    wait_for "the notice for 50x12" on_screen "50x12)."
    running || fail "the game is not running while the window is small"
    tm resize-window -x 80 -y 25
    wait_for "the bank counter" text_at 19 1 "Olet pankin tiskillä."
    text_at 23 1 "X) Lopeta" && [[ $(plain_row 25) == "COMMAND [A,B,X]?" ]] ||
        fail "the bank counter is not drawn at the bottom of the screen"
    [[ $(plain_row 16) == "COMMAND [A,B,X]? A" ]] ||
        fail "the command typed while small is not on row 16"
    not_on_screen "80x24" || fail "the notice is still on the screen"
    commands B
    wait_for "the street after the counter" text_at 18 1 "Olet kotikadullasi."
    break_key
    expect_clean_exit
}

# A window too small for the game is no shelter from --idle-timeout: the time behind the size
# notice counts as waiting for the player, the title's pauses included. In a 10x10 window from
# the start, and in one shrunk during the banner's pause, the game ends within the limit and
# a pause (3 s each), status 0.
idle_end_behind_the_notice() {
    local shrink=$1 started took_ms
    E2E_COMMAND="'$BINARY' --idle-timeout 3"
    if [[ $shrink == no ]]; then E2E_COLUMNS=10 E2E_ROWS=10 e2e_start command; else e2e_start command; fi
    started=$(date +%s%N)
    if [[ $shrink == yes ]]; then
        wait_for "the banner" banner_shown
        started=$(date +%s%N)
        tm resize-window -x 10 -y 10
    fi
    wait_for "the game to end" exited
    took_ms=$((($(date +%s%N) - started) / 1000000))
    [[ $(<"$E2E_DIR/status") == 0 ]] || fail "exit status $(<"$E2E_DIR/status"), expected 0"
    # The limit and a pause, with room for a loaded machine; a game held for good never ends.
    ((took_ms < 10000)) || fail "the game ended $took_ms ms after the start, not within 3 s and a pause"
    echo "ended $took_ms ms after the start" >"$E2E_RESULTS/$E2E_NAME.note"
}
scenario_idle_limit_ends_a_game_in_a_10x10_window() { idle_end_behind_the_notice no; }
scenario_idle_limit_ends_a_game_shrunk_in_a_pause() { idle_end_behind_the_notice yes; }

# ---- Pasted text ------------------------------------------------------------------------------

# A bracketed paste is text: it may not edit the typed line or end it. That holds for characters
# whose code page 437 byte is a control code as much as for the control bytes themselves: the
# arrow "←" (27, Esc), the inverse bullet "◘" (8, Backspace) and the note "♪" (13, Enter).
scenario_paste_is_text() {
    quick_start
    keys -l abc
    wait_for "the typed text" last_text_is "COMMAND [A,X]? abc"
    printf 'd←e◘f♪g' >"$E2E_DIR/paste"
    tm load-buffer -b paste "$E2E_DIR/paste" && tm paste-buffer -p -r -d -b paste
    keys -l h
    wait_for "the key typed after the paste" last_text_ends_with h
    local line prompts
    line=$(last_text)
    prompts=$(plain_screen | grep -c '^COMMAND ')
    [[ $prompts == 1 && $line =~ ^'COMMAND [A,X]? abcd'.?e.?f.?gh$ ]] ||
        fail "pasting \"d←e◘f♪g\" after typing \"abc\" left \"$line\" on the last prompt line" \
            "($prompts prompts on the screen): inside a bracketed paste, characters whose code" \
            "page 437 byte is a control code act as the keys of that code (← Esc, ◘ Backspace," \
            "♪ Enter), where the raw control bytes are dropped"
    break_key
    expect_clean_exit
}

# raw_input BYTES: BYTES typed into the pane as they are, no bracketed paste markers added.
raw_input() {
    printf "$1" >"$E2E_DIR/raw" && tm load-buffer -b raw "$E2E_DIR/raw" && tm paste-buffer -r -d -b raw
}

# The game started from an interactive bash, and a paste whose first line ends it going on
# arriving a line every 100 ms for 2 s, as a big paste does over a slow link: the game reads it
# to its end marker, and none of the touch commands in it runs in the shell afterwards (bash's
# own guard against pastes cannot help, the game having read the start marker).
scenario_slow_paste_past_the_end_runs_nothing_in_the_shell() {
    E2E_COMMAND="env PS1='shell\$ ' bash --norc --noprofile -i"
    e2e_start command
    wait_for "the shell's prompt" on_screen 'shell$ '
    keys -l "$BINARY" && keys Enter
    title_to_first_prompt
    raw_input '\e[200~X\r \r'
    local n
    for ((n = 0; n < 20; n++)); do
        raw_input "touch '$E2E_DIR/ran-$n'\r"
        sleep 0.1  # the link's pace, not a wait for anything
    done
    raw_input '\e[201~'
    keys -l 'echo "shell$((6 * 7))"' && keys Enter
    wait_for "the shell to run a command typed after the paste" on_screen "shell42"
    local ran
    ran=$(cd "$E2E_DIR" && echo ran-*)
    [[ $ran == 'ran-*' ]] ||
        fail "the shell ran lines of the paste that ended the game: $ran"
}

# ---- The desktop entry ----------------------------------------------------------------------

# The commands of packaging/harkimus.desktop.in (its entry's, then its actions': Finnish,
# English), the installed game's path there replaced by the one tested here: each keeps the
# window open at the end, with a note in the game's language below the picture, until a key is
# typed after it appears.
desktop_exec() {
    grep '^Exec=' "$HERE/../../packaging/harkimus.desktop.in" | sed -n "${1}p" |
        sed "s|^Exec=@HARKIMUS_GAME@|'$BINARY'|"
}

# The entry itself: a break at the framed title.
scenario_desktop_entry_waits_at_the_end() {
    E2E_COMMAND=$(desktop_exec 1)
    [[ -n $E2E_COMMAND ]] || fail "the desktop entry has no command"
    e2e_start command
    to_title
    break_key
    wait_for "the note below the hint" \
        text_at 16 1 "Peli päättyi. Poistu painamalla mitä tahansa näppäintä."
    title_shown || fail "the title is no longer on the screen"
    running || fail "the game did not wait after the break"
    keys q
    expect_clean_exit
    [[ $(cursor_at) == "17 1" ]] || fail "the cursor is at $(cursor_at), not below the note"
}

# Its action in English: the story's end at the signpost, whose picture leaves only the last
# row for the note; once the key has come, the prompt's line below the note scrolls the screen.
scenario_desktop_action_in_english_waits_at_the_end() {
    E2E_COMMAND=$(desktop_exec 3)
    [[ $E2E_COMMAND == *"--lang en"* ]] || fail "the desktop entry's action is not in English"
    e2e_start command
    wait_for "the banner" banner_shown
    keys Space Space BSpace
    wait_for "the first command prompt" first_prompt_shown
    walk home signpost
    wait_for "the signpost" on_screen "Ahead: Thisss way!"
    wait_for "the signpost's prompt" waits_at "COMMAND [A,B,C,X]"
    commands A
    wait_for "the note on the last row" text_at 25 1 "The game is over. Press any key to leave."
    [[ $(plain_row 24) == "COMMAND [A,B,C,X]? A" ]] || fail "the typed command is not on row 24"
    running || fail "the game did not wait after the end"
    keys Enter
    expect_clean_exit
    [[ $(plain_row 24) == "The game is over. Press any key to leave." && $(cursor_at) == "25 1" ]] ||
        fail "the cursor is at $(cursor_at), not on the row below the note"
}
