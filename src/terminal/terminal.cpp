#include "terminal/terminal.hpp"

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "posix/charset.hpp"
#include "posix/output.hpp"
#include "posix/signals.hpp"
#include "posix/undo_stack.hpp"
#include "terminal/sequences.hpp"
#include "terminal/session.hpp"
#include "terminal/terminal_display.hpp"
#include "terminal/terminal_events.hpp"

namespace terminal {
namespace {

std::optional<std::string_view> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string_view>(value) : std::nullopt;
}

// ONLCR makes every line feed a CR LF, which saves the renderer a CR before its line feeds.
// Without it a line feed keeps the column, unless the terminal's own newline mode is on: not
// known either way.
LineFeedEffect line_feed_of(int out_fd) {
    termios t{};
    if (::tcgetattr(out_fd, &t) != 0) return LineFeedEffect::unknown;
    return (t.c_oflag & OPOST) && (t.c_oflag & ONLCR) ? LineFeedEffect::returns
                                                      : LineFeedEffect::unknown;
}

// Everything a game on the terminal needs, set up in order, each step pushing its undo, and
// taken down by finish() (or the destructor) in reverse.
class TerminalRun {
  public:
    TerminalRun(int in_fd, int out_fd, Capabilities capabilities, const posix::Charset& charset)
        : in_fd_(in_fd),
          output_(out_fd),
          session_(in_fd, output_, capabilities.cursor_shape_and_keyboard_query),
          display_(
              output_, [=] { return query_size(out_fd, in_fd); },
              [this] {
                  // The terminal went away: the game ends as by the break key.
                  keyboard_.request_break();
                  keyboard_.close();
              },
              capabilities, charset),
          events_(in_fd, signals_,
                  TerminalEvents::Actions{
                      .suspend = [this] { suspend(); },
                      .resumed =
                          [this] {
                              session_.reapply_input_mode();
                              display_.repaint();
                          },
                      // A storm of resizes that change nothing repaints nothing.
                      .resized =
                          [this, in_fd, out_fd] {
                              if (query_size(out_fd, in_fd) != display_.size()) display_.repaint();
                          },
                      .held = [this] { return display_.too_small(); },
                      // Over a slow link the answer comes after the first frame: the protocol
                      // is turned on then.
                      .keyboard_protocol =
                          [this] {
                              session_.push_keyboard_flags();
                              arm_crash();
                          },
                  }) {
        events_.set_charset(charset);
        signals_.install(undo_);
        // A terminal that stops reading holds the output; a break still ends the wait.
        output_.on_stall({signals_.read_fd(), in_fd},
                         [this] { return events_.take_while_stalled(keyboard_); });
        session_.push_into_scrollback(display_.size().rows);
        session_.enter();
        display_.set_line_feed(line_feed_of(out_fd));
        arm_crash();
        undo_.push([this] {
            leave();
            posix::disarm_crash_restore();
        });
        // Asked once raw mode is on, so that the answer is not echoed; waited for no longer
        // than a lone Esc is, so that the first frame is not held up. A later answer is taken
        // whenever it comes.
        if (session_.saved_termios() && capabilities.cursor_shape_and_keyboard_query) {
            output_.queue(kKeyboardQuery);
            output_.flush();
            if (events_.await_keyboard_protocol(keyboard_, KeyDecoder::kTimeout)) {
                session_.push_keyboard_flags();
                arm_crash();
            }
        }
    }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;
    ~TerminalRun() { finish(); }

    void finish() { undo_.unwind(); }
    // Once finished: a signal that ended the game and ends the process too does it now.
    void end_by_ending_signal() const { signals_.end_by_ending_signal(); }

    console::Keyboard& keyboard() { return keyboard_; }
    console::EventSource& events() { return events_; }
    console::Display& display() { return display_; }

  private:
    void arm_crash() {
        posix::arm_crash_restore(in_fd_, output_.fd(), session_.saved_termios(),
                                 session_.crash_reset(), session_.keyboard_flags());
    }

    // The cursor goes where the game's last frame had it.
    void leave() {
        display_.flush();
        const auto [row, column] = display_.cursor_on_terminal();
        session_.leave(row, column);
    }

    // SIGTSTP from outside: give the terminal back, stop, and take it over again on SIGCONT.
    // Handled on the game's thread, so the game draws nothing meanwhile. A break or a SIGCONT
    // sent with the stop cancels it, and then the terminal is never given back: keys typed
    // meanwhile stay raw. Signals sent one right after the other come within microseconds; the
    // grace allows for a loaded machine and is too short for anyone to see.
    void suspend() {
        if (!signals_.stop(std::chrono::milliseconds(20), [this] { leave(); })) return;
        session_.enter();
        display_.repaint();
    }

    int in_fd_;
    console::Keyboard keyboard_;
    posix::Output output_;
    posix::SignalPipe signals_;
    TerminalSession session_;
    TerminalDisplay display_;
    TerminalEvents events_;
    posix::UndoStack undo_;  // last member: unwound before anything it refers to is destroyed
};

}  // namespace

int run_on_terminal(int in_fd, int out_fd, const posix::Charset& charset,
                    const std::function<void(console::Console&)>& game, const Options& options) {
    if (!::isatty(out_fd)) {
        std::fputs(
            "harkimus: output is not a terminal; the terminal front end will not draw "
            "on it\n",
            stderr);
        return 1;
    }
    const Capabilities capabilities =
        detect_capabilities({variable("TERM"), variable("COLORTERM"), variable("TMUX"),
                             variable("STY"), variable("NO_COLOR"), variable("VTE_VERSION")},
                            options.colours);
    TerminalRun run(in_fd, out_fd, capabilities, charset);
    console::Console console(run.keyboard(), run.events(), run.display());
    try {
        game(console);
    } catch (const console::ProgramEnd& end) {
        run.finish();
        // Keys typed past the end were read by the game: they go back for the shell where the
        // system allows it.
        give_back_keys(in_fd, run.keyboard(), charset);
        run.end_by_ending_signal();
        return end.status;
    } catch (...) {
        // The terminal first, so that whatever reports the error writes to a sane one.
        run.finish();
        throw;
    }
    run.finish();
    run.end_by_ending_signal();
    return 0;
}

}  // namespace terminal
