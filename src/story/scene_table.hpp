// What every story source writes its tables with: the scene records, the code page 437
// literal, the colour names and the shapes of option rows. Internal to the story.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "console/cp437.hpp"
#include "engine/scene.hpp"
#include "story/areas.hpp"

namespace story {

using console::literals::operator""_cp437;
using namespace console::colour;
using engine::Assignment;
using engine::FlagTest;
using engine::GameState;
using engine::HeaderField;
using engine::Option;
using engine::print_line;
using engine::print_lines;
using engine::print_response;
using engine::Response;
using engine::Scene;
using engine::SceneId;
using engine::Step;

// Option rows: `go` for an option that only leads on and `quit` for the X line; an option
// that does more names its parts, as Option{.line, .condition, .change, .response, .next}.
constexpr Option go(std::string_view line, SceneId next) {
    return Option{.line = line, .next = next};
}

// The X line, last in every menu, leads to the exit credits whatever it says.
constexpr Option quit(std::string_view line = "X) Lopeta") {
    return go(line, SceneId::exit_credits);
}

// The refusal of every purchase without money, at the kiosk and at the airport.
inline constexpr std::array kNoMoney = {"Sinulla ei ole rahaa!"_cp437};

}  // namespace story
