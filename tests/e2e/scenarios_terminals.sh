# End-to-end scenarios for the terminals players have besides an xterm-class UTF-8 one of 80x25:
# 80x24 and smaller, the Linux console (no SU or SD), a Latin-1 locale, truecolor, and the
# command line, which must leave the terminal alone when it stops the game from starting.
# Sourced by run_all.sh after scenarios_game.sh, whose helpers they use. Other terminals are
# stood in for by relay.py, a pty of its own between the game and the tmux pane.
# shellcheck disable=SC2015 # (check && check || fail: fails unless both hold, as meant)

RELAY=$HERE/relay.py

# launcher NAME COMMAND...: a script in the run's results that runs COMMAND with the game's
# path for GAME and the arguments the scenario gives, as BINARY for e2e_start; prints its path.
launcher() {
    local path=$E2E_RESULTS/$E2E_NAME.$1
    shift
    {
        echo '#!/bin/bash'
        printf 'GAME=%q\n' "$BINARY"
        printf '%s\n' "$*"
    } >"$path"
    chmod +x "$path"
    echo "$path"
}

# A Latin-1 Finnish locale for the game: the system's, or one made here for this scenario
# alone (LOCPATH), from the locales package's sources.
latin1_locale() {
    if locale -a 2>/dev/null | grep -qix 'fi_FI.iso88591'; then
        echo "LC_ALL=fi_FI.ISO-8859-1"
        return
    fi
    local dir=$E2E_RESULTS/$E2E_NAME.locales
    mkdir -p "$dir"
    localedef -i fi_FI -f ISO-8859-1 "$dir/fi_FI.ISO-8859-1" >/dev/null 2>&1 ||
        fail "localedef could not make fi_FI.ISO-8859-1 (Debian: the locales package)"
    echo "LOCPATH=$dir LC_ALL=fi_FI.ISO-8859-1"
}

# The relay's report: C1 control bytes the terminal got and scroll sequences it dropped.
relay_count() { awk -v what="$1" '$1 == what { print $2 }' "$E2E_RESULTS/$E2E_NAME.report"; }

# ---- 80x24 and smaller --------------------------------------------------------------------

# The default size of most terminal emulators: one row short, the game plays on, showing rows
# 1-24 while row 25 is blank and rows 2-25 once the text reaches it. The title, the credits and
# the first screen stand where they stand on 80x25; at the signpost everything is a row up.
scenario_playthrough_at_80x24() {
    E2E_ROWS=24 quick_to_signpost
    [[ $(plain_screen | sed -n 11,24p) == "$SIGNPOST_SCENE" ]] || fail "the signpost scene is not on rows 11 to 24: $(plain_screen)"
    [[ $(cursor_at) == "24 20" ]] || fail "the cursor is at $(cursor_at), not behind the prompt"
    styled_with 12 "Katselet" 93 || fail "the signpost's header is not yellow"
    local before
    before=$(plain_screen)
    commands A
    expect_clean_exit
    [[ $(plain_row 23) == "COMMAND [A,B,C,X]? A" && $(plain_row 24) == "" ]] ||
        fail "the typed command is not on row 23 above an empty row"
    [[ $(plain_screen | sed -n 1,22p) == "$(sed -n 2,23p <<<"$before")" ]] ||
        fail "the screen did not move up by exactly one row"
    [[ $(cursor_at) == "24 1" ]] || fail "the cursor is at $(cursor_at) after the end"
}

# The title sequence and the first screen at 80x24 stand on the rows they have at 80x25.
scenario_title_and_first_screen_at_80x24() {
    E2E_ROWS=24 e2e_start
    to_first_prompt
    text_at 1 1 "Olet juuri palannut edellisestä keikastasi" ||
        fail "the briefing does not start on row 1"
    [[ $(cursor_at) == "23 16" ]] || fail "the cursor is at $(cursor_at), not behind the prompt"
    break_key
    expect_clean_exit
}

# Resizing at a prompt between 80x25, 80x24 and too small repaints exactly each time: the same
# picture, on 24 rows a row up, the colours and the cursor with it.
scenario_resize_between_24_and_25_rows() {
    quick_start
    commands A B A A A
    wait_for "the bank after the payout" waits_at "COMMAND [A,B,X]"
    local full cursor
    full=$(plain_screen)
    cursor=$(cursor_at)
    local up_a_row
    up_a_row=$(sed -n 2,25p <<<"$full")
    tm resize-window -x 80 -y 24
    wait_for "the picture a row up" plain_screen_is "$up_a_row"
    [[ $(cursor_at) == "24 18" ]] || fail "the cursor is at $(cursor_at) on 24 rows"
    foreground_is 24 "COMMAND" 37 || fail "the prompt's colour was not repainted"
    cursor_visible || fail "the cursor is hidden at the prompt on 24 rows"
    tm resize-window -x 79 -y 24
    wait_for "the notice" on_screen "79x24)."
    tm resize-window -x 80 -y 24
    wait_for "the picture a row up again" plain_screen_is "$up_a_row"
    tm resize-window -x 80 -y 25
    wait_for "the whole picture" plain_screen_is "$full"
    [[ $(cursor_at) == "$cursor" ]] || fail "the cursor is at $(cursor_at), not at $cursor"
    commands B
    wait_for "the street" waits_at "COMMAND [A,B,C,X]"
    break_key
    expect_clean_exit
}

# At 20x5 the shortest notice, both languages whole with the way to quit, which works from
# there. (Ctrl-4 is the terminal's way to send the break key's byte without AltGr; tmux sends
# nothing for it, so the byte itself is sent.)
scenario_notice_at_20x5() {
    E2E_COLUMNS=20 E2E_ROWS=5 e2e_start
    # shellcheck disable=SC1003 # (a backslash, no escaped quote)
    wait_for "the shortest notice" plain_screen_is 'Tarvitaan 80x24.
Lopeta: Ctrl-4

Needs 80x24.
Quit: Ctrl-\'
    cursor_visible && fail "the cursor is shown over the notice"
    keys -H 1c
    expect_clean_exit
}

# With --lang en the notice speaks English first: the player need not read past the Finnish.
scenario_notice_in_english_first() {
    E2E_COMMAND="'$BINARY' --lang en" E2E_COLUMNS=20 E2E_ROWS=5 e2e_start command
    # shellcheck disable=SC1003 # (a backslash, no escaped quote)
    wait_for "the shortest notice, English first" plain_screen_is 'Needs 80x24.
Quit: Ctrl-\

Tarvitaan 80x24.
Lopeta: Ctrl-4'
    keys -H 1c
    expect_clean_exit
}

# ---- Other terminals ----------------------------------------------------------------------

# The Linux console, which has no SU or SD: the whole winning path with every check of the
# playthrough, through a terminal that drops those sequences.
scenario_playthrough_on_a_console_without_scroll_sequences() {
    BINARY=$(launcher run "exec python3 '$RELAY' --drop-scroll --report '$E2E_RESULTS/$E2E_NAME.report' -- env TERM=linux \"\$GAME\"") \
        scenario_playthrough
    echo "$(relay_count dropped) SU/SD sequences dropped" >"$E2E_RESULTS/$E2E_NAME.note"
}

# A Latin-1 Finnish locale on a Latin-1 terminal: the whole winning path with every check of the
# playthrough (its ä and ö, and the name typed with them), no byte a C1 control.
scenario_playthrough_in_a_latin1_locale() {
    local locale
    locale=$(latin1_locale) || exit 1
    BINARY=$(launcher run "exec python3 '$RELAY' --charset iso-8859-1 --report '$E2E_RESULTS/$E2E_NAME.report' -- env $locale \"\$GAME\"") \
        scenario_playthrough
    [[ $(relay_count c1) == 0 ]] || fail "$(relay_count c1) bytes were C1 controls on Latin-1"
}

# --charset overrides the locale: Latin-1 on a UTF-8 locale; what is typed is read in it too.
scenario_charset_option() {
    BINARY=$(launcher run "exec python3 '$RELAY' --charset iso-8859-1 --report '$E2E_RESULTS/$E2E_NAME.report' -- \"\$GAME\" --charset ISO-8859-1") \
        quick_start
    keys -l "äÖ"
    wait_for "the typed letters echoed" text_at 23 1 "COMMAND [A,X]? äÖ"
    break_key
    expect_clean_exit
    [[ $(relay_count c1) == 0 ]] || fail "$(relay_count c1) bytes were C1 controls on Latin-1"
}

# An unknown charset name: one line on standard error before the game starts, then UTF-8.
scenario_unknown_charset_warns_and_uses_utf8() {
    local errors=$E2E_RESULTS/$E2E_NAME.stderr
    BINARY=$(launcher run "exec \"\$GAME\" --charset NO-SUCH-SET 2>'$errors'") e2e_start
    to_title
    break_key
    expect_clean_exit
    # In the game's language (Finnish here): the name, and the charset used instead.
    [[ $(wc -l <"$errors") == 1 ]] && grep -qF '"NO-SUCH-SET", käytetään UTF-8' "$errors" ||
        fail "standard error reads: $(<"$errors")"
}

# COLORTERM=truecolor: the exact VGA colours (brown AA5500 and the rest), not the theme's;
# --colors 256 overrides it with the nearest palette entries.
scenario_truecolor_and_256_colours() {
    BINARY=$(launcher run 'COLORTERM=truecolor exec "$GAME"') e2e_start
    wait_for "the banner" banner_shown
    styled_with 10 " VIRPAKKOSTUDIOTEHDAS " "38;2;170;0;0" "48;2;170;170;170" ||
        fail "the banner is not AA0000 on AAAAAA"
    wait_for "the framed title" title_shown
    styled_with 10 "Harkimus ja rintaliivit" "38;2;85;255;85" || fail "the title is not 55FF55"
    styled_with 15 "Lämäise vaikka" "38;2;0;170;170" || fail "the hint is not 00AAAA"
    break_key
    expect_clean_exit
    e2e_cleanup
    BINARY=$(launcher run256 'COLORTERM=truecolor exec "$GAME" --colors 256') e2e_start
    wait_for "the banner" banner_shown
    styled_with 10 " VIRPAKKOSTUDIOTEHDAS " "38;5;124" "48;5;248" ||
        fail "the banner is not in palette entries 124 on 248"
    break_key
    expect_clean_exit
}

# The SGR sequences in FILE that set a colour (30-49, 90-107, 38;... and 48;...), one a line.
colour_sequences() {
    python3 - "$1" <<'EOF'
import re, sys
for m in re.finditer(rb"\x1b\[([0-9;:]*)m", open(sys.argv[1], "rb").read()):
    codes = [int(c) for c in re.split(rb"[;:]", m.group(1)) if c]
    if any(30 <= c <= 49 or 90 <= c <= 107 for c in codes):
        print(m.group(0)[1:].decode())
EOF
}

# no_colour_written LOG: the terminal got attributes, and not one colour.
no_colour_written() {
    local colours sgr
    colours=$(colour_sequences "$1")
    [[ -z $colours ]] || fail "colour sequences written: $(sort -u <<<"$colours" | head -5 | tr '\n' ' ')"
    sgr=$(grep -ao $'\e\\[[0-9;]*m' "$1" | wc -l)
    ((sgr > 0)) || fail "no attribute was set at all"
    echo "$sgr SGR sequences on the way to the signpost, none a colour" >"$E2E_RESULTS/$E2E_NAME.note"
}

# NO_COLOR=1: the title's banner, then the whole winning path, drawn without one colour
# sequence, and what colour showed kept as attributes: the banner's red on grey in reverse
# video, the yellow header in bold.
scenario_no_color() {
    local log=$E2E_RESULTS/$E2E_NAME.tty
    BINARY=$(launcher run "NO_COLOR=1 exec python3 '$RELAY' --log '$log' -- \"\$GAME\"")
    e2e_start
    wait_for "the banner" banner_shown
    styled_with 10 " VIRPAKKOSTUDIOTEHDAS " 1 7 || fail "the banner is not in bold reverse video"
    break_key
    expect_clean_exit
    no_colour_written "$log"
    e2e_cleanup
    quick_to_signpost
    styled_with "$(row_of "Katselet opaskylttiä.")" "Katselet" 1 || fail "the signpost's header is not bold"
    commands A
    expect_clean_exit
    no_colour_written "$log"
}

# ---- The command line ---------------------------------------------------------------------

# An unknown option: one line on standard error, status 2, and not one byte to the terminal,
# whose settings stay as they were.
scenario_unknown_option_leaves_the_terminal_alone() {
    local dir=$E2E_RESULTS/$E2E_NAME.d
    mkdir -p "$dir"
    # shellcheck disable=SC2016 # (expanded by the inner shell)
    python3 "$RELAY" --log "$dir/tty" -- bash -c \
        'stty -g >"$1/before"; "$2" --no-such-option 2>"$1/errors"; echo $? >"$1/status"
         stty -g >"$1/after"' _ "$dir" "$BINARY" ||
        fail "the relay failed"
    [[ $(<"$dir/status") == 2 ]] || fail "exit status $(<"$dir/status"), expected 2"
    [[ ! -s $dir/tty ]] || fail "bytes were written to the terminal: $(od -c "$dir/tty" | head -3)"
    [[ $(<"$dir/before") == "$(<"$dir/after")" ]] || fail "the terminal settings changed"
    [[ $(wc -l <"$dir/errors") == 1 ]] && grep -qF -- "--no-such-option" "$dir/errors" ||
        fail "standard error reads: $(<"$dir/errors")"
}

# --help and --version answer on standard output with status 0, on a terminal as into a pipe,
# with nothing else written to the terminal.
scenario_help_and_version() {
    local dir=$E2E_RESULTS/$E2E_NAME.d option
    mkdir -p "$dir"
    for option in --help --version; do
        python3 "$RELAY" --log "$dir/tty" -- "$BINARY" "$option" || fail "$option: status $?"
        "$BINARY" "$option" >"$dir/piped" 2>"$dir/errors" || fail "$option into a pipe: status $?"
        [[ ! -s $dir/errors ]] || fail "$option wrote to standard error: $(<"$dir/errors")"
        [[ $(tr -d '\r' <"$dir/tty") == "$(<"$dir/piped")" ]] ||
            fail "$option on a terminal differs from $option into a pipe"
        grep -q $'\e' "$dir/tty" && fail "$option wrote an escape sequence"
    done
    grep -q "^harkimus [0-9]" "$dir/piped" || fail "--version reads: $(<"$dir/piped")"
    # In the game's language: the default under the tests' C locale, English where asked for.
    "$BINARY" --help | grep -qF "Käyttö: harkimus" || fail "--help gives no usage in Finnish"
    LANGUAGE=en "$BINARY" --help | grep -qF "Usage: harkimus" || fail "--help gives no usage"
}
