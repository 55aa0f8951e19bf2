// The real terminal: the session that takes the terminal over and gives it back, the display
// that renders frames to it, the input it decodes while the game waits, and the signals.
//
// Escape sequences written here (cell contents, colours, cursor moves and scrolling during
// play come from render.cpp):
//
//   Bytes          Name     Effect                                        Standard
//   CSI ? 25 l     DECTCEM  hide the cursor                               DEC private mode 25
//   CSI ? 25 h     DECTCEM  show the cursor                               DEC private mode 25
//   CSI ? 2004 h   -        bracketed paste on: pastes come framed        xterm control sequences
//   CSI ? 2004 l   -        bracketed paste off                           xterm control sequences
//   CSI 1 ; 25 r   DECSTBM  scroll region rows 1-25 (homes the cursor)    DEC (VT100)
//   CSI r          DECSTBM  scroll region back to the whole screen        DEC (VT100)
//   CSI 0 m        SGR      all colours and attributes off                ECMA-48 8.3.117
//   CSI n ; m H    CUP      cursor to row n, column m                     ECMA-48 8.3.21
//   CSI 2 J        ED       erase the whole screen (the size notice)      ECMA-48 8.3.39
//   LF             LF       next line; on the last row pushes the old     ECMA-48 8.3.74
//                           screen into the scrollback
//
// CSI is the 7-bit Control Sequence Introducer ESC [ (ECMA-48 8.3.16).
#include "console/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "console/clock.hpp"
#include "console/key_decoder.hpp"
#include "console/render.hpp"

namespace console {
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
constexpr std::string_view kScrollRegion = "\x1b[1;25r";
constexpr std::string_view kScrollRegionReset = "\x1b[r";
constexpr std::string_view kSgrReset = "\x1b[0m";
constexpr std::string_view kEraseScreen = "\x1b[2J";

std::string cursor_position(int row, int column) {
    return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

// ---- Signals --------------------------------------------------------------------------------

// Signal handlers cannot reach the objects of a run, so the little they need lives here and is
// set up before any handler is installed: the write end of the self-pipe, and for the crash
// handlers the terminal settings to put back.
std::atomic<int> g_wake_fd{-1};

struct CrashRestore {
    std::atomic<bool> armed{false};
    int in_fd = -1;
    int out_fd = -1;
    bool has_termios = false;
    termios saved{};
};
CrashRestore g_crash;

// What a crash handler writes; it cannot build strings. Colours off, whole-screen scrolling,
// no bracketed paste, the cursor shown on the bottom row, and a new line so that the shell's
// report of the crash does not land on the picture.
constexpr char kCrashReset[] = "\x1b[0m\x1b[r\x1b[?2004l\x1b[?25h\x1b[25;1H\n";

void on_signal(int signo) {
    const int saved_errno = errno;
    const int fd = g_wake_fd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signo);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved_errno;
}

// The one handler that does the work itself: after a crash the program's own flow never gets
// to its clean-up and cannot be trusted to, so the terminal is put back here, with
// async-signal-safe calls only. SA_RESETHAND has reinstated the default action, so raising the
// signal again ends the process as the crash would have (core dump, the shell's report).
void on_crash(int signo) {
    if (g_crash.armed.exchange(false)) {
        if (g_crash.has_termios) ::tcsetattr(g_crash.in_fd, TCSANOW, &g_crash.saved);
        [[maybe_unused]] const ssize_t written =
            ::write(g_crash.out_fd, kCrashReset, sizeof kCrashReset - 1);
    }
    ::raise(signo);
}

// Break keys from outside: the terminal's own keys no longer send them in raw mode.
constexpr std::array kBreakSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// ---- Small pieces ---------------------------------------------------------------------------

// Things set up push how to take themselves back; unwind() takes them back newest first.
class UndoStack {
  public:
    UndoStack() = default;
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;
    ~UndoStack() { unwind(); }

    void push(std::function<void()> undo) { undos_.push_back(std::move(undo)); }
    void unwind() {
        while (!undos_.empty()) {
            auto undo = std::move(undos_.back());
            undos_.pop_back();
            undo();
        }
    }

  private:
    std::vector<std::function<void()>> undos_;
};

struct TerminalSize {
    int columns = kColumns;
    int rows = kRows;
};

// Without a terminal on either side (output piped to a file, say) the canvas size is assumed.
TerminalSize query_size(int out_fd, int in_fd) {
    for (int fd : {out_fd, in_fd}) {
        winsize ws{};
        if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
            return {ws.ws_col, ws.ws_row};
    }
    return {};
}

// The output side: bytes are collected with queue() and go out with flush() in one write.
// Only the game's thread writes, so there is nothing to lock.
class TerminalOutput {
  public:
    explicit TerminalOutput(int fd) : fd_(fd) {}

    void queue(std::string_view bytes) { pending_ += bytes; }
    // False once the terminal is gone (EIO, EPIPE, ...); from then on nothing is written.
    bool flush() {
        std::string_view rest = pending_;
        while (!dead_ && !rest.empty()) {
            const ssize_t n = ::write(fd_, rest.data(), rest.size());
            if (n > 0) {
                rest.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Someone made the terminal non-blocking; wait until it takes more.
                pollfd pfd{fd_, POLLOUT, 0};
                ::poll(&pfd, 1, -1);
            } else {
                dead_ = true;
            }
        }
        pending_.clear();
        return !dead_;
    }
    bool dead() const { return dead_; }

  private:
    int fd_;
    std::string pending_;
    bool dead_ = false;
};

// A pipe that signal handlers write their signal's number into, to wake the poll() of a game
// that waits for a key.
class WakePipe {
  public:
    WakePipe() {
        int fds[2];
        if (::pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
        read_fd_ = fds[0];
        write_fd_ = fds[1];
        for (int fd : fds) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            // Non-blocking both ways: a handler must never block on a full pipe, and the
            // reader drains it until it is empty.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
    }
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;
    ~WakePipe() {
        ::close(read_fd_);
        ::close(write_fd_);
    }

    int read_fd() const { return read_fd_; }
    int write_fd() const { return write_fd_; }
    void wake(unsigned char byte) const {
        [[maybe_unused]] const ssize_t written = ::write(write_fd_, &byte, 1);
    }

  private:
    int read_fd_ = -1;
    int write_fd_ = -1;
};

// Word wrap to `width` columns, every UTF-8 character one column; longer words are cut.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width) {
    auto is_lead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    auto columns = [&](std::string_view s) {
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), is_lead));
    };
    // The byte offset after `n` characters of s.
    auto prefix_bytes = [&](std::string_view s, std::size_t n) {
        std::size_t i = 0;
        for (std::size_t seen = 0; i < s.size(); ++i) {
            if (is_lead(s[i]) && seen++ == n) break;
        }
        return i;
    };
    std::vector<std::string> lines;
    std::string line;
    std::size_t used = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = std::min(text.find(' ', pos), text.size());
        std::string_view word = text.substr(pos, end - pos);
        pos = end + 1;
        if (word.empty()) continue;
        std::size_t w = columns(word);
        if (used > 0 && used + 1 + w <= width) {
            line += ' ';
            line += word;
            used += 1 + w;
            continue;
        }
        if (used > 0) lines.push_back(std::exchange(line, {}));
        while (w > width) {
            const std::size_t cut = prefix_bytes(word, width);
            lines.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
            w -= width;
        }
        line = word;
        used = w;
    }
    if (used > 0) lines.push_back(line);
    return lines;
}

// Shown instead of the picture while the terminal is smaller than the canvas.
std::string size_notice(TerminalSize size) {
    const auto width = static_cast<std::size_t>(size.columns);
    const auto rows = static_cast<std::size_t>(size.rows);
    const std::string columns = std::to_string(size.columns), rows_now = std::to_string(size.rows);
    std::vector<std::string> lines =
        wrap_words("Harkimus tarvitsee vähintään 80×25 merkin päätteen (nyt " + columns + "×" +
                       rows_now + ").",
                   width);
    for (std::string& line : wrap_words("Peli odottaa siihen asti.", width))
        lines.push_back(std::move(line));
    std::vector<std::string> english = wrap_words(
        "Please make the terminal at least 80x25 (now " + columns + "x" + rows_now + ").", width);
    for (std::string& line : wrap_words("The game waits until then.", width))
        english.push_back(std::move(line));
    if (lines.size() + 1 + english.size() <= rows) lines.emplace_back();
    lines.insert(lines.end(), english.begin(), english.end());

    std::string bytes;
    bytes += kSgrReset;
    bytes += kHideCursor;
    bytes += kEraseScreen;
    for (std::size_t i = 0; i < lines.size() && i < rows; ++i) {
        if (lines[i].empty()) continue;
        bytes += cursor_position(static_cast<int>(i) + 1, 1);
        bytes += lines[i];
    }
    return bytes;
}

// ---- The session ----------------------------------------------------------------------------

// The terminal modes of a run. enter() sets each one and pushes its undo; leave() undoes them
// newest first, which ends with: colours reset, whole-screen scrolling, the cursor where the
// game left it and visible, and the terminal settings exactly as they were.
class TerminalSession {
  public:
    TerminalSession(int in_fd, TerminalOutput& output) : in_fd_(in_fd), output_(output) {
        termios saved{};
        if (::isatty(in_fd) && ::tcgetattr(in_fd, &saved) == 0) saved_ = saved;
    }

    const std::optional<termios>& saved_termios() const { return saved_; }

    // The output modes, as sent again before every full repaint: a resize resets the scroll
    // region on many terminals, and a shell that had the terminal meanwhile may have changed
    // the others.
    static std::string mode_bytes() {
        return std::string(kHideCursor) + std::string(kPasteOn) + std::string(kScrollRegion);
    }

    // Moves what the terminal showed into its scrollback, so that nothing of the user's shell
    // session is painted over: as many new lines on the bottom row as the terminal has rows.
    void push_into_scrollback(int rows) {
        output_.queue(cursor_position(rows, 1) + std::string(static_cast<std::size_t>(rows), '\n'));
        output_.flush();
    }

    void enter() {
        if (saved_ && ::tcsetattr(in_fd_, TCSADRAIN, &raw_mode()) == 0) {
            undo_.push([this] {
                output_.flush();  // every byte before it was written in the game's modes
                ::tcsetattr(in_fd_, TCSADRAIN, &*saved_);
            });
        }
        output_.queue(kHideCursor);
        undo_.push([this] {
            output_.queue(cursor_position(final_row_, final_column_));
            output_.queue(kShowCursor);
        });
        output_.queue(kPasteOn);
        undo_.push([this] { output_.queue(kPasteOff); });
        // Its undo homes the cursor, which is why the cursor is placed in an older undo.
        output_.queue(kScrollRegion);
        undo_.push([this] { output_.queue(kScrollRegionReset); });
        // The renderer sets colours as it goes; the shell gets the plain ones back.
        undo_.push([this] { output_.queue(kSgrReset); });
        output_.flush();
    }

    void leave() {
        undo_.unwind();
        output_.flush();
    }

    // Where the cursor goes at the end: the model's cursor of the last frame, as the display
    // last presented it.
    void set_final_cursor(int row, int column) {
        final_row_ = row;
        final_column_ = column;
    }

    // After a stop that was not ours the shell may have put its own settings back.
    void reapply_input_mode() {
        if (saved_) ::tcsetattr(in_fd_, TCSADRAIN, &raw_mode());
    }

    // SIGTSTP from outside: give the terminal back, stop, and take it over again on SIGCONT.
    // Handled on the game's thread, so the game draws nothing meanwhile.
    void suspend(const std::function<void()>& resumed) {
        leave();
        ::raise(SIGSTOP);
        enter();
        resumed();
    }

  private:
    // Raw input: every key as it comes, all eight bits of it, Ctrl-C, Ctrl-Z and Ctrl-\ as
    // bytes, Enter as 13, no echo, no flow control (as cfmakeraw, but output processing is
    // left as the user had it).
    const termios& raw_mode() {
        raw_ = *saved_;
        raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                               ICRNL | IXON);
        raw_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
        raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
        raw_.c_cflag |= CS8;
        raw_.c_cc[VMIN] = 1;
        raw_.c_cc[VTIME] = 0;
        return raw_;
    }

    int in_fd_;
    TerminalOutput& output_;
    std::optional<termios> saved_;
    termios raw_{};
    UndoStack undo_;
    int final_row_ = 1;
    int final_column_ = 1;
};

// ---- The display ----------------------------------------------------------------------------

// Renders each frame by difference from the one before and writes it at once. While the
// terminal is smaller than the canvas it shows a notice instead, and the next paint after a
// resize or a stop is a full one.
class TerminalDisplay final : public Display {
  public:
    TerminalDisplay(TerminalOutput& output, TerminalSession& session, Keyboard& keyboard,
                    std::function<TerminalSize()> query_size)
        : output_(output),
          session_(session),
          keyboard_(keyboard),
          query_size_(std::move(query_size)),
          size_(query_size_()) {}

    // The next present looks the size up again and paints in full.
    void request_repaint() { repaint_ = true; }

    void present(const Frame& frame) override {
        session_.set_final_cursor(frame.cursor_row, frame.cursor_column);
        if (output_.dead()) return;
        if (std::exchange(repaint_, false)) {
            size_ = query_size_();
            full_ = true;
            notice_shown_ = false;
        }
        if (size_.columns < kColumns || size_.rows < kRows) {
            if (!notice_shown_) output_.queue(size_notice(size_));
            notice_shown_ = true;
            full_ = true;
        } else if (full_) {
            output_.queue(TerminalSession::mode_bytes());
            state_ = TerminalState{};
            state_.cursor_visible = false;
            output_.queue(render_full(frame, state_));
            full_ = false;
        } else {
            output_.queue(render(shown_, frame, state_));
        }
        shown_ = frame;
        if (!output_.flush()) {
            // The terminal went away: the game ends as by the break key.
            keyboard_.request_break();
            keyboard_.close();
        }
    }

  private:
    TerminalOutput& output_;
    TerminalSession& session_;
    Keyboard& keyboard_;
    std::function<TerminalSize()> query_size_;
    bool repaint_ = false;  // set from the game's own waits, so no atomic is needed
    TerminalSize size_;
    bool full_ = true;
    bool notice_shown_ = false;
    Frame shown_{};
    TerminalState state_{};
};

// ---- Input and waiting ----------------------------------------------------------------------

// The game's clock on the terminal. Its waits are where terminal input is read: poll() on the
// terminal and the self-pipe until a byte, a signal or the deadline comes, then the bytes go
// through the decoder into the keyboard and signals become their effects. Reading on the
// game's own thread, rather than handing keys over from a thread of their own, saves a thread
// wake-up on every key, which was most of the echo latency. Nothing is lost meanwhile: keys
// typed while the game draws wait in the terminal's own input buffer, and every pause reads
// them before it starts (see Console::delay_seconds), so they count as typed before it.
// Never spins: without a deadline or a half-read sequence it waits without a timeout.
class TerminalInput final : public Clock {
  public:
    struct SignalActions {
        std::function<void()> repaint;  // SIGWINCH
        std::function<void()> resumed;  // SIGCONT
        std::function<void()> suspend;  // SIGTSTP
    };

    // `too_small` tells whether the terminal is now too small to show the canvas.
    TerminalInput(int in_fd, const WakePipe& pipe, SignalActions actions,
                  std::function<bool()> too_small)
        : in_fd_(in_fd),
          pipe_(pipe),
          actions_(std::move(actions)),
          too_small_(std::move(too_small)),
          small_(too_small_()) {}

    // The game's time stands still while the terminal is too small to show it (see wait()).
    Nanos now() override {
        const auto t = Steady::now();
        const auto held = held_total_ + (held_since_ ? t - *held_since_ : Steady::duration{});
        return std::chrono::duration_cast<Nanos>(t - epoch_ - held);
    }

    void wait(Keyboard& keyboard, std::optional<Nanos> deadline) override {
        for (;;) {
            // While only the size notice is visible the game is held at this wait: no pause
            // runs out and no typed key is acted on unseen. Keys are still read (and kept),
            // and a break or the end of input still ends the game.
            const bool held = small_;
            if (held && !held_since_) {
                held_since_ = Steady::now();
                return;  // once, so that the display shows the notice
            }
            if (!held && held_since_) {
                held_total_ += Steady::now() - *held_since_;
                held_since_.reset();
                return;  // large enough again: the display repaints, the game goes on
            }
            std::array<pollfd, 2> fds{pollfd{input_open_ ? in_fd_ : -1, POLLIN, 0},
                                      pollfd{pipe_.read_fd(), POLLIN, 0}};
            const int ready =
                ::poll(fds.data(), fds.size(), timeout_ms(held ? std::nullopt : deadline));
            if (ready < 0) {
                if (errno == EINTR) continue;  // the signal's byte is on the pipe
                return;
            }
            bool news = false;
            if (fds[1].revents != 0) {
                news |= drain_pipe(keyboard);
                small_ = too_small_();  // the size changes only with a signal (SIGWINCH)
            }
            if (fds[0].revents != 0) news |= read_input(keyboard);
            if (settling_ && Steady::now() >= settle_at_) {
                decoder_.timeout(events_);
                settling_ = false;
                news |= dispatch(keyboard);
            }
            if (held) {
                // A signal may have changed the size: let the display look again.
                if (fds[1].revents != 0 || keyboard.break_requested() || keyboard.closed()) return;
                continue;
            }
            if (news || (deadline && now() >= *deadline)) return;
        }
    }

  private:
    using Steady = std::chrono::steady_clock;

    // Until the deadline or the end of a half-read sequence, whichever is first; rounded up,
    // so that a wait never ends before its deadline. -1: no timeout.
    int timeout_ms(std::optional<Nanos> deadline) const {
        std::optional<Steady::time_point> until;
        if (deadline) until = epoch_ + held_total_ + *deadline;
        if (settling_ && (!until || settle_at_ < *until)) until = settle_at_;
        if (!until) return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Steady::now());
        return static_cast<int>(std::clamp<long long>(left.count(), 0, 24 * 3600 * 1000));
    }

    bool read_input(Keyboard& keyboard) {
        std::array<unsigned char, 4096> buffer;  // no need to clear: read() fills what counts
        const ssize_t n = ::read(in_fd_, buffer.data(), buffer.size());
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) decoder_.feed(buffer[i], events_);
            settling_ = decoder_.pending();
            if (settling_) settle_at_ = Steady::now() + KeyDecoder::kTimeout;
            dispatch(keyboard);
            return true;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
        // End of input or a hang-up: settle what is held, then no more keys.
        decoder_.timeout(events_);
        settling_ = false;
        dispatch(keyboard);
        keyboard.close();
        input_open_ = false;
        return true;
    }

    bool dispatch(Keyboard& keyboard) {
        const bool any = !events_.empty();
        for (const InputEvent& event : events_) {
            if (event.kind == InputEvent::Kind::break_key)
                keyboard.request_break();
            else
                keyboard.push(event.key);
        }
        events_.clear();
        return any;
    }

    bool drain_pipe(Keyboard& keyboard) {
        // A burst of the same signal needs handling only once.
        std::array<bool, 256> seen{};
        std::array<unsigned char, 64> bytes{};
        for (;;) {
            const ssize_t n = ::read(pipe_.read_fd(), bytes.data(), bytes.size());
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                break;
            }
            for (ssize_t i = 0; i < n; ++i) seen[bytes[i]] = true;
        }
        for (int signo : kBreakSignals)
            if (seen[signo]) keyboard.request_break();
        if (seen[SIGTSTP]) actions_.suspend();
        if (seen[SIGCONT]) actions_.resumed();
        if (seen[SIGWINCH]) actions_.repaint();
        return true;
    }

    int in_fd_;
    const WakePipe& pipe_;
    SignalActions actions_;
    std::function<bool()> too_small_;
    bool small_;
    Steady::time_point epoch_ = Steady::now();
    Steady::duration held_total_{};  // how long the game has been held, in all
    std::optional<Steady::time_point> held_since_;
    KeyDecoder decoder_;
    std::vector<InputEvent> events_;
    bool input_open_ = true;
    bool settling_ = false;  // the decoder holds a half-read sequence until settle_at_
    Steady::time_point settle_at_{};
};

// ---- One run --------------------------------------------------------------------------------

// Everything a game on the terminal needs, set up in order, each step pushing its undo, and
// taken down by finish() (or the destructor) in reverse.
class TerminalRun {
  public:
    TerminalRun(int in_fd, int out_fd)
        : output_(out_fd),
          session_(in_fd, output_),
          display_(output_, session_, keyboard_, [=] { return query_size(out_fd, in_fd); }),
          input_(
              in_fd, pipe_,
              TerminalInput::SignalActions{
                  .repaint = [this] { display_.request_repaint(); },
                  .resumed =
                      [this] {
                          session_.reapply_input_mode();
                          display_.request_repaint();
                      },
                  .suspend = [this] { session_.suspend([this] { display_.request_repaint(); }); },
              },
              [=] {
                  const TerminalSize size = query_size(out_fd, in_fd);
                  return size.columns < kColumns || size.rows < kRows;
              }) {
        g_wake_fd.store(pipe_.write_fd());
        undo_.push([] { g_wake_fd.store(-1); });

        g_crash.in_fd = in_fd;
        g_crash.out_fd = out_fd;
        g_crash.has_termios = session_.saved_termios().has_value();
        if (g_crash.has_termios) g_crash.saved = *session_.saved_termios();
        for (int signo : kBreakSignals) install(signo, on_signal, SA_RESTART);
        for (int signo : {SIGWINCH, SIGCONT, SIGTSTP}) install(signo, on_signal, SA_RESTART);
        install(SIGPIPE, SIG_IGN, 0);  // a closed terminal shows up as EPIPE from write()
        for (int signo : kCrashSignals) install(signo, on_crash, SA_RESETHAND | SA_NODEFER);

        session_.push_into_scrollback(query_size(out_fd, in_fd).rows);
        session_.enter();
        g_crash.armed.store(true);
        undo_.push([this] {
            session_.leave();
            g_crash.armed.store(false);
        });
    }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;
    ~TerminalRun() { finish(); }

    void finish() { undo_.unwind(); }

    Keyboard& keyboard() { return keyboard_; }
    Clock& clock() { return input_; }
    Display& display() { return display_; }

  private:
    void install(int signo, void (*handler)(int), int flags) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = flags;
        struct sigaction old {};
        if (::sigaction(signo, &action, &old) == 0)
            undo_.push([signo, old] { ::sigaction(signo, &old, nullptr); });
    }

    Keyboard keyboard_;
    TerminalOutput output_;
    WakePipe pipe_;
    TerminalSession session_;
    TerminalDisplay display_;
    TerminalInput input_;
    UndoStack undo_;  // last member: unwound before anything it refers to is destroyed
};

}  // namespace

int run_on_terminal(int in_fd, int out_fd, const std::function<void(Console&)>& game) {
    TerminalRun run(in_fd, out_fd);
    Console console(run.keyboard(), run.clock(), run.display());
    try {
        game(console);
    } catch (const ProgramEnd& end) {
        run.finish();
        return end.status;
    } catch (...) {
        // The terminal first, so that whatever reports the error writes to a sane one.
        run.finish();
        throw;
    }
    run.finish();
    return 0;
}

}  // namespace console
