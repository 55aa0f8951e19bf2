// The screens that open and close the game: the maker's banner and framed title, the credits,
// and the exit credits that end the program.
#include <array>
#include <string_view>

#include "story/scene_table.hpp"
#include "story/story.hpp"

namespace story {

namespace {

// Ends every text with a newline, so the cursor does not stay behind it and the next text needs
// its own position.
void place(console::Console& console, int row, int column, std::string_view text) {
    console.move_cursor(row, column);
    console.print_text(text);
    console.print_newline();
}

// One row of the credits, printed from column 1.
struct CreditLine {
    int row;
    int colour;
    std::string_view text;
};

// The people and their addresses, the same in every language.
constexpr std::array kContacts = {
    "Kalle Kyttyrä     - kyttyra@example.com * http://www.example.com/~kyttyra/"_cp437,
    "Pekka Pölkky      - polkky@example.org * http://koti.example.org/~polkky/"_cp437,
    "Ville Virpakko    - ville.virpakko@example.com"_cp437,
};

// A table: its columns stay as they are in a front end that shows the game as text.
void show_credits(console::Console& console, const TitleTexts& t) {
    console.begin_block();
    // Rows must stand from top to bottom with equal colours together, since a colour is set only
    // where it changes. Row 2 is printed empty, while rows 6 and 8 are not printed at all.
    const std::array lines = {
        CreditLine{1, light_red, t.credits[0]},   CreditLine{2, light_red, ""},
        CreditLine{3, magenta, t.credits[1]},     CreditLine{4, magenta, t.credits[2]},
        CreditLine{5, magenta, t.credits[3]},     CreditLine{7, light_cyan, t.credits[4]},
        CreditLine{9, light_cyan, kContacts[0]},  CreditLine{10, light_cyan, kContacts[1]},
        CreditLine{11, light_cyan, kContacts[2]},
    };
    // Both callers set light_red beforehand, and this start value relies on it: rows 1 and 2 set
    // no colour, row 3 switches to magenta and row 7 to light_cyan. A caller with another colour
    // would print the first two rows in it.
    int colour = light_red;
    for (const CreditLine& line : lines) {
        if (line.colour != colour) console.set_color(colour = line.colour);
        place(console, line.row, 1, line.text);
    }
    console.end_block();
}

const TitleTexts& title_texts(const Language& language) {
    return language.texts->title;
}

// Leaves only through end_program, which is what lets ExitCredits::run do without a return value.
[[noreturn]] void show_exit_credits(console::Console& console, const TitleTexts& t) {
    console.clear_screen();
    console.set_color(light_red);
    show_credits(console, t);
    wait_for_key(console, green, 15, 30, t.credits_hint);
    console.end_program();
}

// Has the shape tables_of asks of an area, kScenes and kSteps. There is no menu here, so the
// scenes are empty and the one step answers to SceneId::exit_credits, where every quit row leads.
template <const Texts& texts>
struct ExitCredits {
    static SceneId run(console::Console& console, GameState&) {
        show_exit_credits(console, texts.title);
    }
    static constexpr std::span<const Scene> kScenes = {};
    static constexpr std::array kSteps = {Step{SceneId::exit_credits, &run}};
};

}  // namespace

AreaTables exit_credits_area(const Language& language) {
    return tables_of<ExitCredits>(language);
}

// The hint is printed before the first poll, so it shows even when a key is already waiting. Each
// wake-up without a key prints it once more at the same place and polls again.
void wait_for_key(console::Console& console, int colour, int row, int column,
                  std::string_view hint) {
    for (;;) {
        console.set_color(colour);
        console.move_cursor(row, column);
        console.print_text(hint);
        console.print_newline();
        if (!console.poll_key().empty()) return;
        // Printing the hint again changes nothing on screen, so sleep until a key comes
        // instead of spinning.
        console.wait_for_input();
    }
}

void title_sequence(console::Console& console, const Language& language) {
    const TitleTexts& t = title_texts(language);
    console.clear_screen();
    console.set_color(red, light_grey);
    // The banner's 22 characters fill columns 33 to 54 and the year's 24 fill 32 to 55, so the
    // year's box stands out one column on either side.
    place(console, 10, 33, t.banner);
    console.delay_seconds(1);
    place(console, 11, 32, t.year);
    console.delay_seconds(1);
    console.set_color(red, light_grey);
    place(console, 12, 33, t.presents);
    console.delay_seconds(3);

    console.set_color(light_magenta, black);
    console.clear_screen();
    console.begin_block();  // the framed title
    place(console, 8, 28, "/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\");
    // With the sides at columns 28 and 59 the inside runs from 29 to 58, which leaves a title
    // starting at column 33 its 26 characters (kTitleWidth).
    for (int row = 9; row <= 11; ++row) {
        place(console, row, 28, "|");
        place(console, row, 59, "|");
    }
    place(console, 12, 28, "\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/");
    console.set_color(light_green);
    place(console, 10, 33, t.title);
    console.end_block();
    wait_for_key(console, cyan, 15, 33, t.title_hint);
}

void credits_screen(console::Console& console, const Language& language) {
    const TitleTexts& t = title_texts(language);
    // show_credits expects light_red to be set already.
    console.set_color(light_red);
    console.clear_screen();
    show_credits(console, t);
    wait_for_key(console, green, 15, 30, t.credits_hint);
}

void exit_credits(console::Console& console, const Language& language) {
    show_exit_credits(console, title_texts(language));
}

}  // namespace story
