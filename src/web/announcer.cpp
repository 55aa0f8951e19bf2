/*
 * Collects transcript text in line_ until an event completes the line, then hands it to the page
 * as UTF-8, ahead of any wait that the event begins.
 */
#include "web/announcer.hpp"

#include "console/cp437.hpp"

namespace web {

using Kind = console::TranscriptEvent::Kind;

// Empties line_ even when it holds only spaces, so blanks never lead the next line. Only outer
// spaces go: "  Hi " has first = 2 and its last letter at 3, so 2 bytes are announced.
void Announcer::flush() {
    std::string text = console::cp437_to_utf8(line_);
    line_.clear();
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    page_.announce(std::string_view(text).substr(first, text.find_last_not_of(' ') + 1 - first));
}

bool Announcer::already_shown(const console::TranscriptEvent& text) const {
    if (screen_.wrap_pending()) return false;  // the text goes on a new row
    // Columns count from 1: three characters at column 78 end at 80 and fit, a fourth would run
    // past the row compared here.
    if (text.column - 1 + static_cast<int>(text.text.size()) > console::kColumns) return false;
    for (std::size_t i = 0; i < text.text.size(); ++i) {
        const console::Cell& cell = screen_.at(text.row, text.column + static_cast<int>(i));
        // The same characters in another colour count as new text.
        if (cell.ch != static_cast<std::uint8_t>(text.text[i]) || cell.colour != text.colour)
            return false;
    }
    return true;
}

void Announcer::on_event(const console::TranscriptEvent& event) {
    switch (event.kind) {
        case Kind::text:
            if (!already_shown(event)) line_ += event.text;
            return;
        case Kind::prompt:
            // Added without the already_shown() test, so a prompt repeated in place is announced
            // again.
            line_ += event.text;
            flush();
            return page_.waiting(Wait::line, console::cp437_to_utf8(event.text));
        case Kind::line_entered:
            line_.clear();  // the typed line, which the player has heard already
            return;
        case Kind::echoed:
        case Kind::erased:
        case Kind::key_wait_ended:
        case Kind::pause_ended:
            return;
        case Kind::key_wait_begun:
            flush();
            return page_.waiting(Wait::key, {});
        case Kind::pause_begun:
            flush();
            return page_.waiting(Wait::pause, {});
        case Kind::newline:
        case Kind::cleared:
        case Kind::cursor_placed:  // text placed elsewhere is another line
        case Kind::program_ended:
            return flush();
    }
}

}  // namespace web
