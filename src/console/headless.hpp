// The console without a terminal: a display that only remembers the last frame and a virtual
// clock that jumps to the next deadline instead of sleeping. The game, its tests, the fuzz
// targets and the benchmarks all run on it in-process.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.hpp"
#include "console/display.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"

namespace console {

class HeadlessDisplay final : public Display {
  public:
    void present(const Frame& frame) override {
        last_ = frame;
        ++presents_;
    }
    const Frame& last() const { return last_; }
    std::uint64_t presents() const { return presents_; }

  private:
    Frame last_{};
    std::uint64_t presents_ = 0;
};

// Virtual time. Actions may be scheduled at given instants (a key pressed during a pause, a
// break); a wait runs the next due action or jumps to its deadline. With no deadline and
// nothing left to run, the player will never type again: the keyboard is closed.
class VirtualClock final : public Clock {
  public:
    Nanos now() override { return now_; }
    void wait(Keyboard& keyboard, std::optional<Nanos> deadline) override;

    void at(Nanos when, std::function<void(Keyboard&)> action);
    void advance(Nanos by) { now_ += by; }
    // Called for a wait without deadline when nothing is scheduled; may queue keys and return
    // true ("the player typed"), or return false to close the keyboard.
    std::function<bool(Keyboard&)> on_idle;

  private:
    Nanos now_{0};
    std::multimap<Nanos, std::function<void(Keyboard&)>> schedule_;
};

// Key events for UTF-8 text, one per character, as a player would type them ('\r' is Enter).
std::vector<KeyEvent> keys_for(std::string_view utf8);
void type(Keyboard& keyboard, std::string_view utf8);

// A screen as readable text for golden comparisons: 25 lines of glyphs (UTF-8), trailing
// blanks trimmed.
std::string screen_text(const Frame& frame);
// The foreground colour of every visible cell as a hex digit (0-f); a blank on black shows
// as a space. Trailing spaces trimmed.
std::string screen_colours(const Frame& frame);
// The background of every cell as a digit, blank for black; a blinking cell shows as "b".
std::string screen_backgrounds(const Frame& frame);

}  // namespace console
