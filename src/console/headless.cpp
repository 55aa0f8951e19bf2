/*
 * Runs the console in-process on virtual time and turns frames into text. Each wait takes one
 * step: it runs a single scheduled action, moves the clock to the deadline, or asks on_idle and
 * closes the keyboard if that brings nothing. The three screen functions share layer(), which maps
 * cells to strings and differs only in the mapping passed in.
 */
#include "console/headless.hpp"

#include "console/cp437.hpp"

namespace console {

void VirtualClock::wait(Keyboard& keyboard, std::optional<Nanos> deadline) {
    auto next = schedule_.begin();
    // An action due exactly at the deadline still runs first. With actions at 5 and a deadline of
    // 10, the first wait stops at 5 and the second reaches 10.
    if (next != schedule_.end() && (!deadline || next->first <= *deadline)) {
        // An action scheduled in the past runs now; time never moves back here.
        if (next->first > now_) now_ = next->first;
        auto action = std::move(next->second);
        // Erased before the call, so the action can schedule others through at() and cannot itself
        // run twice.
        schedule_.erase(next);
        action(keyboard);
        return;
    }
    if (deadline) {
        if (*deadline > now_) now_ = *deadline;
        return;
    }
    if (!on_idle || !on_idle(keyboard)) keyboard.close();
}

void VirtualClock::at(Nanos when, std::function<void(Keyboard&)> action) {
    schedule_.emplace(when, std::move(action));
}

std::vector<KeyEvent> keys_for(std::string_view utf8) {
    std::vector<KeyEvent> keys;
    for (char b : utf8_to_cp437(utf8))
        keys.push_back(KeyEvent::character(static_cast<std::uint8_t>(b)));
    return keys;
}

void type(Keyboard& keyboard, std::string_view utf8) {
    for (KeyEvent key : keys_for(utf8)) keyboard.push(key);
}

namespace {
template <typename CellFn>
std::string layer(const Frame& frame, CellFn cell_fn) {
    std::string out;
    for (const Row& row : frame.cells) {
        std::string line;
        for (const Cell& cell : row) line += cell_fn(cell);
        // On an all-blank line the search gives npos, and npos + 1 wraps to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}
}  // namespace

std::string screen_text(const Frame& frame) {
    return layer(frame, [](const Cell& c) {
        std::string s;
        append_utf8(s, kCp437Glyphs[c.ch]);
        return s;
    });
}

std::string screen_colours(const Frame& frame) {
    return layer(frame, [](const Cell& c) {
        const bool blank = c.ch == ' ' || c.ch == 0 || c.ch == 0xFF;
        if (blank && c.colour.background == 0 && !c.colour.blink) return std::string(" ");
        return std::string(1, "0123456789abcdef"[c.colour.foreground]);
    });
}

std::string screen_backgrounds(const Frame& frame) {
    return layer(frame, [](const Cell& c) {
        if (c.colour.blink) return std::string("b");
        if (c.colour.background == 0) return std::string(" ");
        return std::string(1, static_cast<char>('0' + c.colour.background));
    });
}

}  // namespace console
