#include "engine/game_state.hpp"

namespace engine {

void init_game_state(GameState& state) {
    // Every flag and camel text starts as the text "0". (Assigning through one helper also keeps
    // GCC 12's false -Wrestrict alarm on inlined string assignment at -O3 quiet.)
    auto no = [](std::string& field) { field.assign(1, '0'); };
    no(state.has_ticket);
    no(state.has_money);
    no(state.has_local_currency);
    no(state.knows_language);
    no(state.room_booked);
    no(state.camel_type);
    no(state.camel_fitness);
    no(state.camel_model);
    no(state.has_travel_gear);
    state.drink_count = 0;
    state.withdrawal_count = 0;
}

}  // namespace engine
