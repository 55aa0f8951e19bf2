#include "plain/plain.hpp"

#include <unistd.h>

#include <cerrno>

#include "plain/plain_events.hpp"
#include "plain/plain_text.hpp"
#include "posix/output.hpp"
#include "posix/signals.hpp"
#include "posix/undo_stack.hpp"

namespace plain {
namespace {

// Frames are not what this front end shows: it writes the console's transcript instead.
class NoDisplay final : public console::Display {
  public:
    void present(const console::Frame&) override {}
};

}  // namespace

int run_plain(int in_fd, int out_fd, const os::Charset& charset,
              const std::function<void(console::Console&)>& game,
              const std::function<void(int error)>& write_failed) {
    // Descriptors 0-2 are held at start-up (a closed one reads as /dev/null), so the signal
    // pipe can never take the place of the input or the output.
    const bool interactive = ::isatty(in_fd) == 1;
    os::SignalPipe signals;
    os::UndoStack undo;  // after the pipe: the handlers go before the pipe does
    // SIGINT, SIGTERM, SIGHUP and SIGQUIT become the break key, and the rest as signals.cpp
    // says; SIGPIPE is ignored, so that a closed output shows up as a failed write.
    signals.install(undo);
    os::Output output(out_fd);
    // A reader that stops reading must not hold the game: a break still ends the wait.
    output.on_stall({signals.read_fd()}, [&signals] { return signals.break_pending(); });
    PlainText text(charset, !interactive);
    auto flush = [&] {
        output.queue(text.pending());
        text.pending().clear();
        return output.flush();
    };
    PlainEvents events(in_fd, interactive, signals, charset,
                       {.flush = flush,
                        .key_wait_line = [&](std::string_view line) { text.key_wait_line(line); }});
    NoDisplay display;
    console::Keyboard keyboard;
    console::Console console(keyboard, events, display, &text);
    int status = 0;
    try {
        game(console);
    } catch (const console::ProgramEnd& end) {
        status = end.status;
    }
    flush();
    undo.unwind();
    signals.end_by_ending_signal();
    // A reader that went away (a closed pipe, as `head` closes it) or an output closed at the
    // start ends the game as a normal end; any other failure (a full disk) is an error.
    const int error = output.error();
    if (error != 0 && error != EPIPE && error != EBADF) {
        write_failed(error);
        return 1;
    }
    return status;
}

}  // namespace plain
