// Where the console's input and time come from: each front end has one. The console says what
// it waits for (the next key of a line, a key, a key press in a pause, or only a look for a
// break) and until when; what arrived meanwhile is moved into the keyboard. A terminal reads and
// decodes its input here, a browser yields to its event loop, tests jump through virtual time.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keyboard.hpp"
#include "console/timer.hpp"

namespace console {

enum class Awaited : std::uint8_t {
    line,          // read_line: the next key of the line being typed
    key,           // a key wait (poll_key, wait_for_input): the next key
    pause_begins,  // a pause begins: whatever has come so far came before it, and cannot end it
    press,         // a pause: until a key goes down; the key itself need not be taken in yet
    break_check,   // a break check (every print, every key taken): only whether a break came
};

class EventSource {
  public:
    virtual ~EventSource() = default;
    // Monotonic time since an arbitrary epoch: the pauses' timer runs on it.
    virtual Nanos now() = 0;
    // Waits until what is awaited has arrived and is in `keyboard` (for line and key: a key
    // event, a key press without one, the break key, the end of input; for press: the
    // key-pressed flag set), or the deadline has passed; without a deadline, only the former.
    // A deadline that has already passed never blocks: what has come is taken in. pause_begins
    // and break_check never block. May return early with nothing new: callers look again and
    // wait again. A break that comes from outside the key input (a signal, say) goes into
    // `keyboard` at every call, break_check included, so that a break is never stuck behind
    // keys typed ahead.
    virtual void wait(Keyboard& keyboard, Awaited what, std::optional<Nanos> deadline) = 0;
    // A break was honoured and the keyboard queue emptied: keys the front end holds go too.
    virtual void discard_pending() {}
};

}  // namespace console
