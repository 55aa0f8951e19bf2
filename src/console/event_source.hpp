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
    // the former. May return early with nothing new: callers look again and wait again.
    virtual void wait(Keyboard& keyboard, std::optional<Nanos> deadline) = 0;
    // Moves into `keyboard` whatever input has already arrived, without blocking.
    virtual void take_pending(Keyboard& keyboard) { wait(keyboard, now()); }
};

}  // namespace console
