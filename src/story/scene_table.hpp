// What every story source writes its tables with: the scene records, the code page 437
// literal and the colour names. Internal to the story.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "console/cp437.hpp"
#include "engine/scene.hpp"
#include "story/areas.hpp"

namespace story {

// Options read as travel-table rows: line, condition, change, response, next step.
using console::literals::operator""_cp437;
using namespace console::colour;
using engine::Assignment;
using engine::FlagTest;
using engine::GameState;
using engine::Option;
using engine::print_line;
using engine::print_lines;
using engine::print_response;
using engine::Response;
using engine::Scene;
using engine::SceneId;
using engine::Step;

}  // namespace story
