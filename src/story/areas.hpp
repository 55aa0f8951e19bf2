// The story areas, each in a source of its own, and what they give the whole story.
#pragma once

#include <span>

#include "engine/scene.hpp"

namespace story {

// Briefing and home town: briefing, home, yard, garage, home_street, bank, bank_counter
// (withdrawal), kiosk.
std::span<const engine::Scene> home_town_scenes();
std::span<const engine::Step> home_town_steps();

// Home airport and flight: home_airport, plane, drinks_menu (kossu, custom_drink), toilet,
// passed_out, sleep.
std::span<const engine::Scene> flight_scenes();
std::span<const engine::Step> flight_steps();

// Destination airport and hotel: arrival, hot_airport, look_around, madman, outside,
// hotel_reception, hotel_registration, hotel_room.
std::span<const engine::Scene> hotel_scenes();
std::span<const engine::Step> hotel_steps();

// Camel rental and desert journey: the camel menus, camel_summary, journey_menu,
// bunker_search, desert, crossroads, signpost.
std::span<const engine::Scene> desert_scenes();
std::span<const engine::Step> desert_steps();

}  // namespace story
