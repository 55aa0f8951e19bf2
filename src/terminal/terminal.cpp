#include "terminal/terminal.hpp"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "posix/charset.hpp"
#include "posix/output.hpp"
#include "posix/signals.hpp"
#include "posix/undo_stack.hpp"
#include "story/messages.hpp"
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
    TerminalRun(int in_fd, int out_fd, Capabilities capabilities, const os::Charset& charset)
        : in_fd_(in_fd),
          charset_(charset),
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
                              repaint();
                          },
                      // A storm of resizes that change nothing repaints nothing.
                      .resized =
                          [this, in_fd, out_fd] {
                              if (query_size(out_fd, in_fd) != display_.size()) repaint();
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
        signals_.install(handlers_);
        // A terminal that stops reading holds the output; a break still ends the wait.
        output_.on_stall({signals_.read_fd(), in_fd},
                         [this] { return events_.take_while_stalled(keyboard_); });
        session_.push_into_scrollback(display_.size().rows);
        session_.before_settings_back([this] {
            // A terminal that has stopped reading answers nothing: no wait for it.
            if (output_.stalled() || output_.dead()) return;
            events_.end_input(keyboard_, [this] {
                output_.queue(kAttributesQuery);
                return output_.flush();
            });
        });
        session_.enter();
        display_.set_line_feed(line_feed_of(out_fd));
        arm_crash();
        undo_.push([this] {
            leave();
            os::disarm_crash_restore();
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
    // The handlers go last of all. The terminal's own signal keys are held off first, for the
    // little that is left of the process: a Ctrl-\, Ctrl-C or Ctrl-Z typed right behind the
    // break (a link that bunches keys) becomes a signal once the settings are back, and must
    // neither end the process by its default (with a core) nor stop it.
    ~TerminalRun() {
        finish();
        os::hold_terminal_signals();
        handlers_.unwind();
    }

    void finish() { undo_.unwind(); }
    // Once finished: a signal that ended the game and ends the process too does it now.
    void end_by_ending_signal() const { signals_.end_by_ending_signal(); }

    // After the game's end (--wait-at-end): `note` below the picture, then a key typed after
    // it appeared. Keys typed before were meant for the game, and would close the window
    // unseen. Not after a signal's break (a hang-up, a kill), nor once input or output is gone:
    // nobody is there to answer.
    void wait_at_end(const std::string& note) {
        if (signals_.break_pending() || keyboard_.closed() || output_.dead()) return;
        keyboard_.clear();
        keyboard_.clear_key_pressed();
        events_.discard_pending();
        end_note_ = note;
        show_end_note();
        // Any key that goes down, Shift alone or the break key included, as in a pause.
        while (!keyboard_.key_pressed() && !keyboard_.break_requested() && !keyboard_.closed())
            events_.wait(keyboard_, console::Awaited::key, std::nullopt);
    }

    console::Keyboard& keyboard() { return keyboard_; }
    console::EventSource& events() { return events_; }
    console::Display& display() { return display_; }
    void set_language(const story::Language* language) { display_.set_language(language); }

  private:
    void arm_crash() {
        os::arm_crash_restore(in_fd_, output_.fd(), session_.saved_termios(),
                              session_.crash_reset(), session_.keyboard_flags());
    }

    // The cursor goes below the picture (and the end's note), so that the shell's prompt
    // does not write over it.
    void leave() {
        display_.flush();
        session_.leave(end_note_.empty() ? display_.lowest_row_on_terminal() : end_note_row_,
                       display_.size().rows);
    }

    // A full repaint erases everything beside the picture: the end's note, too.
    void repaint() {
        display_.repaint();
        if (!end_note_.empty()) show_end_note();
    }

    // The note on the line below the picture, in the terminal's own colours, the whole screen
    // scrolling (the picture's region would keep a note on its last row from showing).
    void show_end_note() {
        display_.flush();  // the picture first
        const int rows = display_.size().rows;
        const int lowest = display_.lowest_row_on_terminal();
        end_note_row_ = std::min(lowest + 1, rows);
        std::string bytes(kSgrReset);
        bytes += kScrollRegionReset;
        bytes += start_of_line_below(lowest, rows);
        charset_.encode(end_note_, bytes);
        output_.queue(bytes);
        output_.flush();
    }

    // SIGTSTP from outside: give the terminal back, stop, and take it over again on SIGCONT.
    // Handled on the game's thread, so the game draws nothing meanwhile. A break or a SIGCONT
    // sent with the stop cancels it, and then the terminal is never given back: keys typed
    // meanwhile stay raw. Signals sent one right after the other come within microseconds; the
    // grace allows for a loaded machine and is too short for anyone to see.
    void suspend() {
        if (!signals_.stop(std::chrono::milliseconds(20), [this] { leave(); })) return;
        session_.enter();
        repaint();
    }

    int in_fd_;
    os::Charset charset_;
    std::string end_note_;  // shown once the game has ended, with --wait-at-end
    int end_note_row_ = 0;  // the terminal row it stands on
    console::Keyboard keyboard_;
    os::Output output_;
    os::SignalPipe signals_;
    TerminalSession session_;
    TerminalDisplay display_;
    TerminalEvents events_;
    os::UndoStack handlers_;  // the signal handlers, kept until everything else is undone
    os::UndoStack undo_;      // last member: unwound before anything it refers to is destroyed
};

}  // namespace

int run_on_terminal(int in_fd, int out_fd, const os::Charset& charset,
                    const std::function<void(console::Console&)>& game, const Options& options) {
    if (!::isatty(out_fd)) {
        const story::Language& language =
            options.language ? *options.language : story::default_language();
        std::string line;
        charset.encode("harkimus: " + std::string(language.messages->not_a_terminal), line);
        std::fputs((line + "\n").c_str(), stderr);
        return 1;
    }
    const Capabilities capabilities =
        detect_capabilities({variable("TERM"), variable("COLORTERM"), variable("TMUX"),
                             variable("STY"), variable("NO_COLOR"), variable("VTE_VERSION")},
                            options.colours);
    TerminalRun run(in_fd, out_fd, capabilities, charset);
    run.set_language(options.language);
    console::Console console(run.keyboard(), run.events(), run.display());
    try {
        game(console);
    } catch (const console::ProgramEnd& end) {
        if (!options.end_note.empty()) run.wait_at_end(options.end_note);
        // Keys typed past the end were read by the game: they go with it.
        run.finish();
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
