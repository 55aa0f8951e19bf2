// Everything the game remembers of one run.
#pragma once

#include <string>

namespace engine {

// Flags are the texts "0" and "1" and are tested by text comparison; the camel fields hold
// the chosen description. All texts are code page 437 bytes.
struct GameState {
    std::string has_ticket;
    std::string has_money;
    std::string has_local_currency;
    std::string knows_language;
    std::string room_booked;
    std::string camel_type;
    std::string camel_fitness;
    std::string camel_model;
    std::string has_travel_gear;
    std::string command;
    std::string drink_order;
    std::string guest_name;
    float drink_count = 0;
    float withdrawal_count = 0;
};

void init_game_state(GameState& state);

}  // namespace engine
