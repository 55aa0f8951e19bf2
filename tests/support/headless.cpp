/*
 * Runs a console on a schedule instead of a terminal, and turns its frames into text to compare.
 * Scheduled actions act on the keyboard directly, while typed bytes pass through the terminal's
 * key decoder first. A wait sets the clock itself, so nothing sleeps. The three screen functions
 * share one walk over the cells and differ only in what a cell becomes.
 */
#include "support/headless.hpp"

#include "console/cp437.hpp"
#include "terminal/key_decoder.hpp"

namespace headless {

void VirtualEvents::wait(Keyboard& keyboard, console::Awaited what, std::optional<Nanos> deadline) {
    // Breaks come in with the keys here: a break check has nothing more to look at.
    if (what == console::Awaited::break_check) return;
    auto next = schedule_.begin();
    // An action due exactly at the deadline still wins: with both at 50 it runs, and a second one
    // at 50 needs another wait.
    if (next != schedule_.end() && (!deadline || next->first <= *deadline)) {
        // An action whose instant has passed runs at the present time, so the clock never goes
        // back here.
        if (next->first > now_) now_ = next->first;
        auto action = std::move(next->second);
        // Taken out before it runs, as the action may itself schedule or wait, and must not be
        // found again.
        schedule_.erase(next);
        action(keyboard);
        return;
    }
    if (deadline) {
        if (*deadline > now_) now_ = *deadline;
        return;
    }
    if (!on_idle || !on_idle(keyboard, what)) keyboard.close();
}

void VirtualEvents::at(Nanos when, std::function<void(Keyboard&)> action) {
    // Actions at the same instant keep the order they were added in.
    schedule_.emplace(when, std::move(action));
}

std::vector<console::InputEvent> decode_keys(std::string_view bytes) {
    terminal::KeyDecoder decoder;
    std::vector<console::InputEvent> events;
    for (char b : bytes) decoder.feed(static_cast<std::uint8_t>(b), events);
    decoder.timeout(events);
    return events;
}

void type(Keyboard& keyboard, std::string_view bytes) {
    for (const console::InputEvent& event : decode_keys(bytes)) keyboard.deliver(event);
}

namespace {
template <typename CellFn>
std::string layer(const console::Frame& frame, CellFn cell_fn) {
    std::string out;
    for (const console::Row& row : frame.cells) {
        std::string line;
        for (const console::Cell& cell : row) line += cell_fn(cell);
        // On an all-blank line the search gives npos, and npos + 1 is 0, so the whole line goes.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}
}  // namespace

std::string screen_text(const console::Frame& frame) {
    return layer(frame, [](const console::Cell& c) {
        std::string s;
        console::append_utf8(s, console::kCp437Glyphs[c.ch]);
        return s;
    });
}

std::string screen_colours(const console::Frame& frame) {
    return layer(frame, [](const console::Cell& c) {
        const bool blank = c.ch == ' ' || c.ch == 0 || c.ch == 0xFF;
        // A blank on a coloured background, or a blinking one, still gives its foreground digit.
        if (blank && c.colour.background == 0 && !c.colour.blink) return std::string(" ");
        return std::string(1, "0123456789abcdef"[c.colour.foreground]);
    });
}

std::string screen_backgrounds(const console::Frame& frame) {
    return layer(frame, [](const console::Cell& c) {
        if (c.colour.blink) return std::string("b");
        if (c.colour.background == 0) return std::string(" ");
        return std::string(1, static_cast<char>('0' + c.colour.background));
    });
}

}  // namespace headless
