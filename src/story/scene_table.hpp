// What every story source writes its tables with: the scene records, the colour names, the
// shapes of option rows, and the way from a language to the area's tables for it. Internal to
// the story.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/scene.hpp"
#include "story/areas.hpp"
#include "story/languages.hpp"

namespace story {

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
// A row takes its line by letter, go(t.street.option('B'), SceneId::kiosk), so that the table
// reads as the menu does.
constexpr Option go(std::string_view line, SceneId next) {
    return Option{.line = line, .next = next};
}

// The X line, last in every menu, leads to the exit credits whatever it says.
constexpr Option quit(std::string_view line) {
    return go(line, SceneId::exit_credits);
}

// An area's tables are written once, as a class template over a language's texts
// (Area<texts>::kScenes and ::kSteps), and made for every language of kLanguages here.
template <template <const Texts&> class Area>
AreaTables tables_of(const Language& language) {
    static constexpr auto all = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array{
            AreaTables{Area<*kLanguages[I].texts>::kScenes, Area<*kLanguages[I].texts>::kSteps}...};
    }
    (std::make_index_sequence<kLanguages.size()>{});
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].texts == language.texts) return all[i];
    throw std::invalid_argument("the story has no tables for language " +
                                std::string(language.code));
}

}  // namespace story
