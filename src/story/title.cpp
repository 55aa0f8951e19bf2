// The screens that open and close the game: the maker's banner and framed title, the credits,
// and the exit credits that end the program.
#include <array>
#include <string_view>

#include "console/cp437.hpp"
#include "story/story.hpp"

namespace story {

using console::literals::operator""_cp437;
using namespace console::colour;

namespace {

void place(console::Console& console, int row, int column, std::string_view text) {
    console.move_cursor(row, column);
    console.print_text(text);
    console.print_newline();
}

struct CreditLine {
    int row;
    int colour;
    std::string_view text;
};

constexpr std::array kCredits = {
    CreditLine{1, light_red, "Harkimus - Tekstiseikkailusarja OSA II (Yleisön pyynnöstä)."_cp437},
    CreditLine{2, light_red, ""},
    CreditLine{3, magenta, "Ohjelmointi: Kalle Kyttyrä 1998"_cp437},
    CreditLine{4, magenta, "Tarina:      Pekka Pölkky & Ville Virpakko 1998"_cp437},
    CreditLine{5, magenta, "(C) Virpakkostudiotehdas. Freeware: kopioi ja levitä vapaasti!"_cp437},
    CreditLine{7, light_cyan, "Yhteyksiä:"_cp437},
    CreditLine{9, light_cyan,
               "Kalle Kyttyrä     - kyttyra@example.com * http://www.example.com/~kyttyra/"_cp437},
    CreditLine{10, light_cyan,
               "Pekka Pölkky      - polkky@example.org * http://koti.example.org/~polkky/"_cp437},
    CreditLine{11, light_cyan, "Ville Virpakko    - ville.virpakko@example.com"_cp437},
};

void show_credits(console::Console& console) {
    int colour = light_red;
    for (const CreditLine& line : kCredits) {
        if (line.colour != colour) console.set_color(colour = line.colour);
        place(console, line.row, 1, line.text);
    }
}

constexpr auto kCreditsHint = "Läimi <ENTeR>"_cp437;

}  // namespace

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

void title_sequence(console::Console& console) {
    console.clear_screen();
    console.set_color(red, light_grey);
    place(console, 10, 33, " VIRPAKKOSTUDIOTEHDAS ");
    console.delay_seconds(1);
    place(console, 11, 32, "          1998          ");
    console.delay_seconds(1);
    console.set_color(red, light_grey);
    place(console, 12, 33, "       PRESENTS       ");
    console.delay_seconds(3);

    console.set_color(light_magenta, black);
    console.clear_screen();
    place(console, 8, 28, "/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\");
    for (int row = 9; row <= 11; ++row) {
        place(console, row, 28, "|");
        place(console, row, 59, "|");
    }
    place(console, 12, 28, "\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/");
    console.set_color(light_green);
    place(console, 10, 33, "Harkimus ja rintaliivit");
    wait_for_key(console, cyan, 15, 33, "Lämäise vaikka <ENTeR>"_cp437);
}

void credits_screen(console::Console& console) {
    console.set_color(light_red);
    console.clear_screen();
    show_credits(console);
    wait_for_key(console, green, 15, 30, kCreditsHint);
}

void exit_credits(console::Console& console) {
    console.clear_screen();
    console.set_color(light_red);
    show_credits(console);
    wait_for_key(console, green, 15, 30, kCreditsHint);
    console.end_program();
}

}  // namespace story
