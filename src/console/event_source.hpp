// Where the console's input and time come from: each front end has one. The console waits on
// it for a key, a break, the end of input or a deadline; what arrived meanwhile is moved into
// the keyboard. A terminal reads and decodes its input here, a browser yields to its event
// loop, tests jump through virtual time.
#pragma once

#include <optional>

#include "console/keyboard.hpp"
#include "console/timer.hpp"

namespace console {

class EventSource {
  public:
    virtual ~EventSource() = default;
    // Monotonic time since an arbitrary epoch: the pauses' timer runs on it.
    virtual Nanos now() = 0;
    // Blocks until input has arrived (a key event, a key press without one, the break key, the
    // end of input) and is in `keyboard`, or the deadline has passed; without a deadline, only
    // the former. May return early with nothing new: callers look again and wait again. A
    // front end that can leave keys where they were typed takes no more than the next one, so
    // that keys typed past the program's end are left to whatever reads the input next.
    virtual void wait(Keyboard& keyboard, std::optional<Nanos> deadline) = 0;
    // Moves into `keyboard` whatever input has already arrived, without blocking.
    virtual void take_pending(Keyboard& keyboard) { wait(keyboard, now()); }

    // A break that came from outside the key input (a signal, say) goes into `keyboard` at
    // once, without reading input or blocking. The console calls this at every point where a
    // break is honoured, so that a break is never stuck behind keys typed ahead.
    virtual void take_break(Keyboard& /*keyboard*/) {}

    // A pause begins: nothing typed before this point may end it. By default what has arrived
    // is taken in, and the pause then forgets that keys were pressed.
    virtual void begin_pause(Keyboard& keyboard) { take_pending(keyboard); }
    // The wait of a pause: like wait(), except that it is done once the key-pressed flag is
    // set, and the key itself need not be taken in.
    virtual void wait_for_press(Keyboard& keyboard, std::optional<Nanos> deadline) {
        wait(keyboard, deadline);
    }

    // A break was honoured and the keyboard queue emptied: keys the front end holds, or has
    // left unread where they were typed, go too.
    virtual void discard_pending() {}
};

}  // namespace console
