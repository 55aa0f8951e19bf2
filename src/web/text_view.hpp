// The game as text for the page's text view, built on the console's transcript rather than read
// off frames: whole lines in the order printed, each a prose line, a line placed on a row of its
// own or a menu option (as the game marks them), an empty line between paragraphs; a picture or a
// table (as the story marks them) as whole rows with their columns; the prompt and the line typed
// after it; and a new part of the story where the screen was cleared. Only the screen's own text is
// sent: a text printed again over itself (a key wait's hint) is not sent again.
#pragma once

#include <map>
#include <string>

#include "console/front_end.hpp"
#include "web/page.hpp"

namespace web {

class TextView final : public console::Transcript {
  public:
    // `screen` is the console's, which a transcript is told of a text before it is written.
    TextView(Page& page, const console::Screen& screen) : page_(page), screen_(screen) {}
    void on_event(const console::TranscriptEvent& event) override;

  private:
    struct Cell {
        char ch = ' ';
        std::uint8_t attribute = 0;
    };
    using Row = std::map<int, Cell>;  // by column

    void add_run(std::string_view cp437, console::Colour colour);
    // Sends the line gathered so far, unless nothing was printed on it; an empty line ended by a
    // new line (`blank_counts`) goes as an empty prose line, which ends a paragraph.
    void end_line(bool blank_counts = false);
    void end_block();

    Page& page_;
    const console::Screen& screen_;
    std::string runs_;  // the line so far, encoded as Page::text() takes runs
    bool placed_ = false;
    std::string option_;  // the letter of the option the line is, if it is one
    bool in_block_ = false;
    int block_row_ = 0;
    std::map<int, Row> block_;  // the block's cells, by row
    std::string typed_;         // code page 437
};

// Encodes one run as Page::text() takes it: the attribute in two hex digits, the UTF-8 text and
// the unit separator.
std::string encode_run(std::string_view cp437, std::uint8_t attribute);
std::uint8_t attribute_of(console::Colour colour);

// Whether `text` would write only what the screen already shows in its place.
bool already_shown(const console::Screen& screen, const console::TranscriptEvent& text);

}  // namespace web
