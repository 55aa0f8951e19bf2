// A console on a virtual clock and a headless display, for in-process tests.
#pragma once

#include <functional>
#include <string>

#include "console/console.hpp"
#include "console/headless.hpp"

namespace console::testing {

struct Rig {
    Keyboard keyboard;
    VirtualClock clock;
    HeadlessDisplay display;
    Console console{keyboard, clock, display};

    // Runs `body` until the program ends; returns whether it ended (end_program, a break, an
    // error stop) rather than returning normally.
    bool ends(const std::function<void(Console&)>& body) {
        try {
            body(console);
        } catch (const ProgramEnd& end) {
            status = end.status;
            return true;
        }
        return false;
    }
    const Frame& frame() const { return console.screen().frame(); }
    std::string row(int r) const {
        std::string text = screen_text(frame());
        std::size_t start = 0;
        for (int i = 1; i < r; ++i) start = text.find('\n', start) + 1;
        return text.substr(start, text.find('\n', start) - start);
    }
    int status = -1;
};

}  // namespace console::testing
