// The game as text for the page's text view, from the console's transcript: whole lines with
// their kinds, the story's pictures and tables as rows with their columns, the menus' options
// with their letters, and the prompt with what is typed after it.
#include "web/text_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "fixture.hpp"
#include "scripted_page.hpp"
#include "story/story.hpp"
#include "walkthrough.hpp"

namespace {

using console::literals::operator""_cp437;
using web::Text;

struct Piece {
    Text kind;
    std::string text;  // the runs' text run after run, without their colours
    std::string letter = {};
    bool operator==(const Piece&) const = default;
};
using Pieces = std::vector<Piece>;

std::ostream& operator<<(std::ostream& out, const Piece& piece) {
    return out << static_cast<int>(piece.kind) << ":" << piece.letter << "[" << piece.text << "]";
}

// The text of encoded runs; each run's attribute must be two hex digits.
std::string runs_text(std::string_view runs) {
    std::string text;
    while (!runs.empty()) {
        const std::size_t end = runs.find('\x1f');
        EXPECT_NE(end, std::string_view::npos) << "a run without its end";
        EXPECT_GE(end, 2u);
        EXPECT_EQ(runs.substr(0, 2).find_first_not_of("0123456789abcdef"), std::string_view::npos);
        text += runs.substr(2, end - 2);
        runs.remove_prefix(end + 1);
    }
    return text;
}

Pieces pieces(const web_test::ScriptedPage& page) {
    Pieces all;
    for (const auto& [kind, data] : page.texts) {
        if (kind == Text::option)
            all.push_back({kind, runs_text(std::string_view(data).substr(1)), data.substr(0, 1)});
        else if (kind == Text::typed || kind == Text::entered)
            all.push_back({kind, data});
        else
            all.push_back({kind, runs_text(data)});
    }
    return all;
}

// The rows of every block, each block's rows as one text.
std::vector<std::vector<std::string>> blocks(const Pieces& all) {
    std::vector<std::vector<std::string>> found;
    for (const Piece& piece : all) {
        if (piece.kind == Text::block) found.emplace_back();
        if (piece.kind == Text::row) found.back().push_back(piece.text);
    }
    return found;
}

struct TextViewGame : fixture::Game {
    web_test::ScriptedPage page;
    web::TextView view{page, console.screen()};
    TextViewGame() { console.set_transcript(&view); }
};

TEST(TextView, ThePicturesAndTablesComeAsWholeRowsWithTheirColumns) {
    TextViewGame g;
    g.play("xy" + walkthrough::keys() + "A\r");
    const auto found = blocks(pieces(g.page));
    ASSERT_EQ(found.size(), 4u);  // the title's frame, the credits, the camel's card, the sign
    // The frame's common indent goes, its inside stays: the title on the row of the frame's sides.
    EXPECT_EQ(found[0], (std::vector<std::string>{
                            "/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\",
                            "|                              |",
                            "|    Harkimus ja rintaliivit   |",
                            "|                              |",
                            "\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/",
                        }));
    // The credits keep their empty rows and the blanks that line their columns up.
    ASSERT_EQ(found[1].size(), 11u);
    EXPECT_EQ(found[1][1], "");
    EXPECT_EQ(found[1][3], "Tarina:      Pekka Pölkky & Ville Virpakko 1998");
    EXPECT_EQ(found[1][9],
              "Pekka Pölkky      - polkky@example.org * http://koti.example.org/~polkky/");
    EXPECT_EQ(found[2], (std::vector<std::string>{
                            "Valintasi:", "**************", "Tyyppi       : Kaksikyttyräinen",
                            "Vuosimalli   : Tämän vuoden malli", "Teholuokitus : Normaalikunto",
                            "**************"}));
    EXPECT_EQ(found[3],
              (std::vector<std::string>{"Vasemmalle: Ei tänne!", "Oikealle  : Tänne ei ainakaan.",
                                        "Taakse    : Älä vaivaudu.", "Eteen     : Tännne vaan!"}));
}

TEST(TextView, AMenuComesAsItsOptionsThenThePromptAndWhatIsTyped) {
    TextViewGame g;
    // A mistyped letter taken back, then a wrong command: the scene is drawn again.
    g.run("Q\bA\rB\r", engine::SceneId::home);
    const Pieces all = pieces(g.page);
    const Pieces first_turn(all.begin(), all.begin() + 13);
    // An empty line ends a paragraph: it comes as an empty prose line.
    EXPECT_EQ(first_turn,
              (Pieces{
                  {Text::prose, ""},
                  {Text::prose, "----------------------------------------------------------"},
                  {Text::prose, "Pomosi häipyi. Olet yksin kotona."},
                  {Text::prose, ""},
                  {Text::option, "A) Pihalle", "A"},
                  {Text::option, "X) Lopeta", "X"},
                  {Text::prose, ""},
                  {Text::prompt, "COMMAND [A,X]? "},
                  {Text::typed, "Q"},
                  {Text::typed, ""},
                  {Text::typed, "A"},
                  {Text::entered, "A"},
                  {Text::part, ""},
              }));
    // The yard clears the screen: a new part, its own options.
    std::string letters;
    for (auto it = all.begin() + 13; it != all.end() && it->kind != Text::prompt; ++it)
        if (it->kind == Text::option) letters += it->letter;
    EXPECT_EQ(letters, "ABX");
}

TEST(TextView, PlacedLinesStandAloneAndAHintDrawnAgainComesOnce) {
    TextViewGame g;
    int passes = 0;
    g.events.on_idle = [&](console::Keyboard& kb, console::Awaited) {
        if (++passes == 3) headless::type(kb, " ");
        return true;
    };
    story::title_sequence(g.console);
    EXPECT_EQ(pieces(g.page),
              (Pieces{{Text::part, ""},
                      {Text::placed, " VIRPAKKOSTUDIOTEHDAS "},
                      {Text::placed, "          1998          "},
                      {Text::placed, "       PRESENTS       "},
                      {Text::part, ""},
                      {Text::block, ""},
                      {Text::row, "/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\"},
                      {Text::row, "|                              |"},
                      {Text::row, "|    Harkimus ja rintaliivit   |"},
                      {Text::row, "|                              |"},
                      {Text::row, "\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/"},
                      {Text::placed, "Lämäise vaikka <ENTeR>"}}));
}

TEST(TextView, ARunKeepsItsColourAndBackground) {
    TextViewGame g;
    g.console.set_color(4, 7);
    g.console.print_text("ab");
    g.console.set_color(14, 0);
    g.console.print_text("c");
    g.console.print_newline();
    ASSERT_EQ(g.page.texts.size(), 1u);
    EXPECT_EQ(g.page.texts[0].second,
              "74ab\x1f"
              "0ec\x1f");
}

}  // namespace
