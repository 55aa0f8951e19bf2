/*
 * Puts a run at its start: flags and camel texts become "0", both counts zero; command,
 * drink_order and guest_name are left alone.
 */
#include "engine/game_state.hpp"

namespace engine {

void init_game_state(GameState& state) {
    state.has_ticket = "0";
    state.has_money = "0";
    state.has_local_currency = "0";
    state.knows_language = "0";
    state.room_booked = "0";
    state.camel_type = "0";
    state.camel_fitness = "0";
    state.camel_model = "0";
    state.has_travel_gear = "0";
    state.drink_count = 0;
    state.withdrawal_count = 0;
}

}  // namespace engine
