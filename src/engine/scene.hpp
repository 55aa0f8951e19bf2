// The shape every step of the game takes. Scenes are constant records read by run_scene; the
// other steps (narrations, text-input screens, the camel summary, named responses) are small
// functions. Every step returns the SceneId of the step that follows.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "engine/game_state.hpp"

namespace engine {

enum class SceneId {
    // menu scenes
    home,
    yard,
    garage,
    home_street,
    bank,
    bank_counter,
    kiosk,
    home_airport,
    plane,
    drinks_menu,
    toilet,
    hot_airport,
    madman,
    outside,
    hotel_reception,
    hotel_room,
    camel_type_menu,
    camel_model_menu,
    camel_fitness_menu,
    journey_menu,
    bunker_search,
    desert,
    crossroads,
    signpost,
    // other steps; the named responses that only print and change a flag (the money
    // exchange, the language lesson, the travel gear, a rest) are option records instead
    briefing,
    withdrawal,
    kossu,
    custom_drink,
    passed_out,
    sleep,
    arrival,
    look_around,
    hotel_registration,
    camel_summary,
    exit_credits,
    end,  // end_program at once (the signpost's directions); stays last, see kStepCount
};

// Every SceneId but `end` is a step of its own.
inline constexpr std::size_t kStepCount = static_cast<std::size_t>(SceneId::end);

using TextField = std::string GameState::*;

// A response: an empty line (unless `blank_before` is false), the colour (unless `colour` is
// empty: the payout keeps the prompt's light grey), its lines, and an optional pause.
struct Response {
    std::optional<int> colour = {};
    std::span<const std::string_view> lines = {};
    bool blank_before = true;
    long long pause_seconds = 0;
};

// A flag test: with the flag "0" print the refusal and go to the fallback step.
struct FlagTest {
    TextField flag;
    Response refusal;
    SceneId fallback;
};

// A state change an option makes before its response: `field` takes `value`.
struct Assignment {
    TextField field;
    std::string_view value;
};

// What a matched option does, in this order: its condition, its change, its response, then
// its next step. The X line is an option like any other, leading to exit_credits.
struct Option {
    std::string_view line;  // "A) Pihalle"; the letter is its first character
    std::optional<FlagTest> condition = {};
    std::optional<Assignment> change = {};
    std::optional<Response> response = {};
    SceneId next;
};

// A header line that ends with a GameState field: the header line at `line` is the label,
// the field's text follows it on the same line.
struct HeaderField {
    std::size_t line;
    TextField field;
};

struct Scene {
    SceneId id;
    std::optional<FlagTest> entry_check = {};
    bool clears_screen = false;
    int header_colour = console::colour::cyan;  // the separator's colour, or yellow
    std::span<const std::string_view> header = {};
    std::optional<HeaderField> header_field = {};
    bool blank_after_header = true;
    // The header lines from this one on are a table (the signpost's): their columns matter.
    std::optional<std::size_t> table_from = {};
    std::span<const Option> options = {};  // the X line last
    std::optional<SceneId> redraw = {};    // defaults to the scene itself
};

using StepFunction = SceneId (*)(console::Console&, GameState&);

struct Step {
    SceneId id;
    StepFunction run;
};

// The whole story, indexed by SceneId: every step but `end` is exactly one scene record or
// one step function. Checked once, here, so that running a step is a plain lookup.
class Story {
  public:
    // Throws std::invalid_argument for a step that is missing, defined twice, or given to `end`.
    // The tables must outlive the story.
    Story(std::span<const Scene> scenes, std::span<const Step> steps);

    std::span<const Scene> scenes() const { return scenes_; }
    std::span<const Step> steps() const { return steps_; }
    // The scene record of `id`, or nullptr when that step is not a scene.
    const Scene* scene(SceneId id) const;
    // Runs step `id` (any but `end`) and returns the step it names next.
    SceneId run(console::Console& console, GameState& state, SceneId id) const;

  private:
    struct Entry {
        const Scene* scene = nullptr;
        StepFunction function = nullptr;
    };
    std::span<const Scene> scenes_;
    std::span<const Step> steps_;
    std::array<Entry, kStepCount> index_{};
};

// The command prompt a scene's options give: "COMMAND [A,B,X]".
std::string command_prompt(const Scene& scene);

// A line of text and its new line; an empty text makes an empty line.
void print_line(console::Console& console, std::string_view text);
void print_lines(console::Console& console, std::span<const std::string_view> lines);
// The empty line and the cyan separator line that open every scene.
void print_separator(console::Console& console);
void print_response(console::Console& console, const Response& response);
void draw_scene(console::Console& console, const GameState& state, const Scene& scene);
void read_command(console::Console& console, GameState& state, const Scene& scene);
// The option whose letter equals `command`, or nullptr.
const Option* match_command(std::string_view command, const Scene& scene);
SceneId run_scene(console::Console& console, GameState& state, const Scene& scene);

class Checkpoint;

// The main loop: runs `first`, then whatever each step names, until a step ends the program.
// `checkpoint`, if given, is told of every command prompt before its scene is drawn.
[[noreturn]] void run_game(console::Console& console, GameState& state, const Story& story,
                           SceneId first, Checkpoint* checkpoint = nullptr);

}  // namespace engine
