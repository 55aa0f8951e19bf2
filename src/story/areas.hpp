// The story areas, each in a source of its own, and what they give the whole story in each
// language.
#pragma once

#include <span>

#include "engine/scene.hpp"
#include "story/language.hpp"

namespace story {

struct AreaTables {
    std::span<const engine::Scene> scenes;
    std::span<const engine::Step> steps;
};

// Briefing and home town: briefing, home, yard, garage, home_street, bank, bank_counter
// (withdrawal), kiosk.
AreaTables home_town(const Language& language);

// Home airport and flight: home_airport, plane, drinks_menu (kossu, custom_drink), toilet,
// passed_out, sleep.
AreaTables flight(const Language& language);

// Destination airport and hotel: arrival, hot_airport, look_around, madman, outside,
// hotel_reception, hotel_registration, hotel_room.
AreaTables hotel(const Language& language);

// Camel rental and desert journey: the camel menus, camel_summary, journey_menu,
// bunker_search, desert, crossroads, signpost.
AreaTables desert(const Language& language);

// The exit credits, which end the program.
AreaTables exit_credits_area(const Language& language);

}  // namespace story
