/*
 * Builds up one line of code page 437 bytes from text events and passes it to the page as trimmed
 * UTF-8 when an event ends it. Newlines, clears, cursor moves and waits all end a line. A wait
 * flushes first and reports itself afterwards, so the page has the words before it learns what the
 * game waits for.
 */
#include "web/announcer.hpp"

#include "console/cp437.hpp"
#include "web/text_view.hpp"

namespace web {

using Kind = console::TranscriptEvent::Kind;

void Announcer::flush() {
    std::string text = console::cp437_to_utf8(line_);
    line_.clear();
    // A line of nothing but spaces stops here, already cleared. Otherwise "  ab " has first 2 and
    // last 3, giving length 2.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    page_.announce(std::string_view(text).substr(first, text.find_last_not_of(' ') + 1 - first));
}

void Announcer::on_event(const console::TranscriptEvent& event) {
    switch (event.kind) {
        case Kind::text:
            if (!already_shown(screen_, event)) line_ += event.text;
            return;
        case Kind::prompt:
            // The announcement includes text printed before the prompt on its line; waiting() gets
            // the prompt alone.
            line_ += event.text;
            flush();
            return page_.waiting(Wait::line, console::cp437_to_utf8(event.text));
        case Kind::line_entered:
            line_.clear();  // the typed line: the page says it as the command it is
            return;
        case Kind::echoed:
        case Kind::erased:
        case Kind::key_wait_ended:
        case Kind::pause_ended:
        case Kind::option:  // the lines themselves are read as they come
        case Kind::block_begun:
        case Kind::block_ended:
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
