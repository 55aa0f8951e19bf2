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

# A terminal that stops reading holds the game in its output; a break, the break key or a crash
# still ends it within a second, the settings given back.
scenario_blocked_output_sigterm() { standin blocked_output_sigterm; }
scenario_blocked_output_break_key() { standin blocked_output_break_key; }
scenario_blocked_output_crash() { standin blocked_output_crash; }

# Signals in awkward orders: a break wins over a stop, a continue after a stop cancels it.
scenario_signal_order_stop_then_term() { standin signal_order_stop_then_term; }
scenario_signal_order_term_then_stop() { standin signal_order_term_then_stop; }
scenario_signal_order_stop_then_continue() { standin signal_order_stop_then_continue; }

# Started with descriptors closed: nothing the game opens takes their place.
scenario_closed_standard_input() { standin closed_standard_input; }
scenario_closed_standard_output() { standin closed_standard_output; }
scenario_closed_standard_input_and_output() { standin closed_standard_input_and_output; }
scenario_closed_standard_error() { standin closed_standard_error; }
scenario_output_full_from_the_first_write() { standin output_full_from_the_first_write; }

# A paste without its end marker, a break behind thousands of lines typed ahead, a storm of
# resize signals, the terminal closed without a hang-up signal.
scenario_unclosed_paste() { standin unclosed_paste; }
scenario_signal_behind_type_ahead() { standin signal_behind_type_ahead; }
scenario_sigwinch_storm() { standin sigwinch_storm; }
scenario_terminal_closed_in_pause() { standin terminal_closed_in_pause; }

# Keys typed past a normal end go back to the shell where the system allows it; Esc typed
# ahead stays Esc; a break behind keys comes before them; keys taken in by a stalled output or
# a stop are acted on.
scenario_type_ahead_given_back_to_the_shell() { standin type_ahead_given_back_to_the_shell; }
scenario_esc_counts_for_its_own_pause() { standin esc_counts_for_its_own_pause; }
scenario_esc_then_enter_ends_the_line() { standin esc_then_enter_ends_the_line; }
scenario_esc_typed_ahead_in_a_pause() { standin esc_typed_ahead_in_a_pause_stays_esc; }
scenario_break_behind_keys_at_the_bank() { standin break_behind_keys_at_the_bank_counter; }
scenario_break_behind_keys_in_a_pause() { standin break_behind_keys_in_a_pause; }
scenario_keys_typed_into_a_stalled_repaint() { standin keys_typed_into_a_stalled_repaint; }
scenario_stop_and_continue_with_keys() { standin stop_and_continue_with_keys_typed_ahead; }
scenario_stop_then_continue_with_keys() { standin stop_then_continue_with_keys_typed_ahead; }

# The keyboard protocol where the terminal has it, and nothing new where it has not.
scenario_kitty_shift_and_ctrl_pause() { standin kitty_shift_ends_pause_and_ctrl_pause_breaks; }
scenario_legacy_terminal_gets_nothing_new() { standin legacy_terminal_gets_nothing_new; }
scenario_silent_terminal_first_frame() { standin silent_terminal_first_frame_not_held; }
scenario_late_answer_turns_the_protocol_on() { standin late_answer_turns_the_protocol_on; }

# Every way out leaves the cursor shown and of the terminal's own shape, the flags popped.
scenario_way_out_normal_end() { standin way_out_normal_end; }
scenario_way_out_break_key() { standin way_out_break_key; }
scenario_way_out_sighup() { standin way_out_sighup; }
scenario_way_out_crash() { standin way_out_crash; }
scenario_way_out_suspend() { standin way_out_suspend; }
