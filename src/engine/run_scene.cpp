/*
 * Plays a story held in constant tables: a loop runs one step, takes the id it returns and runs
 * that step next, until the id is `end`. A step is either a scene record, interpreted here, or a
 * plain function. A scene is drawn, a command is read and matched to an option, and the option's
 * record decides what is printed, which state field changes and where the game goes. Steps share
 * the GameState and the console; the Story's index stays as its constructor built it.
 */
#include <stdexcept>
#include <string>

#include "console/cp437.hpp"
#include "engine/scene.hpp"
#include "engine/snapshot.hpp"

namespace engine {

using console::literals::operator""_cp437;

namespace {
constexpr int kSeparatorColour = console::colour::cyan, kOptionColour = console::colour::green,
              kPromptColour = console::colour::light_grey;
constexpr auto kSeparator = "----------------------------------------------------------"_cp437;

// The line must not be empty, since front() of an empty view is undefined.
char letter_of(const Option& option) {
    return option.line.front();
}
}  // namespace

void print_line(console::Console& console, std::string_view text) {
    console.print_text(text);
    console.print_newline();
}

void print_lines(console::Console& console, std::span<const std::string_view> lines) {
    for (std::string_view line : lines) print_line(console, line);
}

// Leaves the separator's colour set, which draw_scene counts on for the header.
void print_separator(console::Console& console) {
    console.print_newline();
    console.set_color(kSeparatorColour);
    print_line(console, kSeparator);
}

std::string command_prompt(const Scene& scene) {
    std::string prompt = "COMMAND [";
    for (const Option& option : scene.options) {
        if (&option != scene.options.data()) prompt += ',';
        prompt += letter_of(option);
    }
    return prompt + "]";
}

// Without a colour of its own, a response to a command keeps the light grey that read_command set.
void print_response(console::Console& console, const Response& response) {
    if (response.blank_before) console.print_newline();
    if (response.colour) console.set_color(*response.colour);
    print_lines(console, response.lines);
    if (response.pause_seconds > 0) console.delay_seconds(response.pause_seconds);
}

void draw_scene(console::Console& console, const GameState& state, const Scene& scene) {
    if (scene.clears_screen) console.clear_screen();
    print_separator(console);
    if (scene.header_colour != kSeparatorColour) console.set_color(scene.header_colour);
    for (std::size_t i = 0; i < scene.header.size(); ++i) {
        // An empty table_from equals no index, so no block begins. The end_block after the loop
        // repeats the bounds test: with three header lines, a table_from of 3 neither begins nor
        // ends a block.
        if (scene.table_from == i) console.begin_block();
        console.print_text(scene.header[i]);
        if (scene.header_field && scene.header_field->line == i)
            console.print_text(state.*scene.header_field->field);
        console.print_newline();
    }
    if (scene.table_from && *scene.table_from < scene.header.size()) console.end_block();
    if (scene.blank_after_header) console.print_newline();
    console.set_color(kOptionColour);
    for (const Option& option : scene.options) {
        console.mark_option(option.line);
        print_line(console, option.line);
    }
    console.print_newline();
}

void read_command(console::Console& console, GameState& state, const Scene& scene) {
    console.set_color(kPromptColour);
    state.command = console.read_line(command_prompt(scene));
}

// The whole command must equal the letter, case included: for "A) Pihalle" only "A" matches, not
// "a" or "AB".
const Option* match_command(std::string_view command, const Scene& scene) {
    for (const Option& option : scene.options)
        if (command == option.line.substr(0, 1)) return &option;
    return nullptr;
}

namespace {
// A flag test passes when the flag is "1"; otherwise the refusal is printed.
bool passes(console::Console& console, const GameState& state, const FlagTest& test) {
    if (state.*test.flag == "1") return true;
    print_response(console, test.refusal);
    return false;
}
}  // namespace

SceneId run_scene(console::Console& console, GameState& state, const Scene& scene) {
    // On a failed entry check the scene is neither drawn nor asks for a command.
    if (scene.entry_check && !passes(console, state, *scene.entry_check))
        return scene.entry_check->fallback;
    draw_scene(console, state, scene);
    read_command(console, state, scene);
    const Option* option = match_command(state.command, scene);
    // Returning the scene's own id goes through its entry check and drawing again.
    if (!option) return scene.redraw.value_or(scene.id);
    if (option->condition && !passes(console, state, *option->condition))
        return option->condition->fallback;
    // Reached only once the condition has passed, so a refusal leaves the field as it was.
    if (option->change) state.*option->change->field = option->change->value;
    if (option->response) print_response(console, *option->response);
    return option->next;
}

namespace {
std::size_t index_of(SceneId id) {
    return static_cast<std::size_t>(id);
}
}  // namespace

Story::Story(std::span<const Scene> scenes, std::span<const Step> steps)
    : scenes_(scenes), steps_(steps) {
    auto claim = [this](SceneId id) -> Entry& {
        // Tested first because the index of `end` is kStepCount, one past the table, where at()
        // would throw a less telling out_of_range.
        if (id == SceneId::end)
            throw std::invalid_argument("the story gives the program's end a step of its own");
        Entry& entry = index_.at(index_of(id));
        if (entry.scene || entry.function)
            throw std::invalid_argument("the story defines step " + std::to_string(index_of(id)) +
                                        " twice");
        return entry;
    };
    for (const Scene& scene : scenes_) claim(scene.id).scene = &scene;
    for (const Step& step : steps_) claim(step.id).function = step.run;
    // Also catches a step whose function pointer is null. Afterwards each entry holds a scene or a
    // function, so run() needs no null test.
    for (std::size_t i = 0; i < index_.size(); ++i)
        if (!index_[i].scene && !index_[i].function)
            throw std::invalid_argument("the story has no step " + std::to_string(i));
}

const Scene* Story::scene(SceneId id) const {
    return id == SceneId::end ? nullptr : index_.at(index_of(id)).scene;
}

SceneId Story::run(console::Console& console, GameState& state, SceneId id) const {
    const Entry& entry = index_.at(index_of(id));
    return entry.scene ? run_scene(console, state, *entry.scene) : entry.function(console, state);
}

void run_game(console::Console& console, GameState& state, const Story& story, SceneId first,
              Checkpoint* checkpoint) {
    for (SceneId current = first;; current = story.run(console, state, current)) {
        // end_program leaves by throwing ProgramEnd, so the loop never tries to run `end`.
        if (current == SceneId::end) console.end_program();
        const Scene* scene = checkpoint ? story.scene(current) : nullptr;
        // A scene about to refuse entry is passed over. The screen is taken as the previous step
        // left it, so starting again at this scene draws it in full.
        if (scene && shows_prompt(*scene, state))
            checkpoint->reached({current, state, console.screen()});
    }
}

}  // namespace engine
