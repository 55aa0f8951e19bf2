// The console without a terminal: virtual time that jumps to the next deadline instead of
// sleeping, a display that keeps the last frame, and keys typed as a terminal would send them.
// The tests and the fuzz targets run the game on it in-process.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"

namespace headless {

using console::Keyboard;
using console::Nanos;

// Virtual time. Actions may be scheduled at given instants (a key pressed during a pause, a
// break); a wait runs the next due action or jumps to its deadline. With no deadline and
// nothing left to run, the player will never type again: the keyboard is closed.
class VirtualEvents final : public console::EventSource {
  public:
    Nanos now() override { return now_; }
    // Every kind of wait alike, but for a break check, which runs nothing: a look runs one
    // action that is due.
    void wait(Keyboard& keyboard, console::Awaited what, std::optional<Nanos> deadline) override;

    void at(Nanos when, std::function<void(Keyboard&)> action);
    void advance(Nanos by) { now_ += by; }
    // Called for a wait without deadline when nothing is scheduled, with what the wait is for;
    // may queue keys and return true ("the player typed", or just a wake-up), or return false
    // to close the keyboard.
    std::function<bool(Keyboard&, console::Awaited)> on_idle;

  private:
    Nanos now_{0};
    std::multimap<Nanos, std::function<void(Keyboard&)>> schedule_;
};

class RecordingDisplay final : public console::Display {
  public:
    void present(const console::Frame& frame) override {
        last_ = frame;
        ++presents_;
        if (on_present) on_present(frame);
    }
    void flush() override {
        if (on_flush) on_flush();
    }
    const console::Frame& last() const { return last_; }
    std::uint64_t presents() const { return presents_; }

    // Told of every frame and every flush, for a caller that needs more than the last frame.
    std::function<void(const console::Frame&)> on_present;
    std::function<void()> on_flush;

  private:
    console::Frame last_{};
    std::uint64_t presents_ = 0;
};

// The input events that the bytes a terminal sends give, through the terminal's own key
// decoder, input pausing after them (so a lone Esc at the end is Esc).
std::vector<console::InputEvent> decode_keys(std::string_view bytes);
// Types the bytes: UTF-8 text ("\r" is Enter, "\b" Backspace, "\x1c" the break key) and escape
// sequences, as a terminal would send them.
void type(Keyboard& keyboard, std::string_view bytes);

// A whole console on virtual time.
struct HeadlessConsole {
    Keyboard keyboard;
    VirtualEvents events;
    RecordingDisplay display;
    console::Console console{keyboard, events, display};
};

// A screen as readable text for golden comparisons: 25 lines of glyphs (UTF-8), trailing
// blanks trimmed.
std::string screen_text(const console::Frame& frame);
// The foreground colour of every visible cell as a hex digit (0-f); a blank on black shows
// as a space. Trailing spaces trimmed.
std::string screen_colours(const console::Frame& frame);
// The background of every cell as a digit, blank for black; a blinking cell shows as "b".
std::string screen_backgrounds(const console::Frame& frame);

}  // namespace headless
