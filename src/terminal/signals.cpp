#include "terminal/signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace terminal {
namespace {

// Signal handlers cannot reach the objects of a run, so the little they share with it lives
// here, set up before any handler is installed.
struct Noted {
    std::atomic<int> wake_fd{-1};
    std::atomic<bool> wake_sent{false};  // a byte is in the pipe that nobody has read yet
    std::atomic<bool> break_key{false};
    std::atomic<bool> resize{false};
    // Stops and continues are numbered in the order they came, so the last word wins.
    std::atomic<std::uint32_t> order{0};
    std::atomic<std::uint32_t> last_stop{0};
    std::atomic<std::uint32_t> last_continue{0};
};
Noted g_noted;
static_assert(std::atomic<std::uint32_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// The crash handlers' copy of what to put back.
struct CrashRestore {
    std::atomic<bool> armed{false};
    int in_fd = -1;
    int out_fd = -1;
    bool has_termios = false;
    termios saved{};
    bool flush_input = false;
    std::array<char, 256> reset{};
    std::size_t reset_size = 0;
};
CrashRestore g_crash;

// Break keys from outside: the terminal's own keys no longer send them in raw mode.
constexpr std::array kBreakSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array kNotedSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCONT, SIGTSTP};

void on_signal(int signo) {
    const int saved_errno = errno;
    switch (signo) {
        case SIGTSTP:
            g_noted.last_stop.store(g_noted.order.fetch_add(1) + 1);
            break;
        case SIGCONT:
            g_noted.last_continue.store(g_noted.order.fetch_add(1) + 1);
            break;
        case SIGWINCH:
            g_noted.resize.store(true);
            break;
        default:
            g_noted.break_key.store(true);
            break;
    }
    const int fd = g_noted.wake_fd.load();
    if (fd >= 0 && !g_noted.wake_sent.exchange(true)) {
        const auto byte = static_cast<unsigned char>(signo);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved_errno;
}

// Writes the reset bytes without ever blocking. A terminal that takes no output (it stopped
// reading) first has what it has not taken yet dropped, where the system can drop it, to make
// room for the resets; otherwise they are lost, and the settings are restored all the same.
void write_without_blocking(int fd, const char* data, std::size_t size) {
    const int flags = ::fcntl(fd, F_GETFL);
    const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
    if (blocking) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const ssize_t n = ::write(fd, data, size);
    if (n < static_cast<ssize_t>(size)) {
        ::tcflush(fd, TCOFLUSH);
        [[maybe_unused]] const ssize_t again = ::write(fd, data, size);
    }
    if (blocking) ::fcntl(fd, F_SETFL, flags);
}

// Async-signal-safe calls only. SA_RESETHAND has reinstated the default action, so raising the
// signal again ends the process as the crash would have (core dump, the shell's report).
void on_crash(int signo) {
    if (g_crash.armed.exchange(false)) {
        if (g_crash.has_termios) ::tcsetattr(g_crash.in_fd, TCSANOW, &g_crash.saved);
        if (g_crash.flush_input) ::tcflush(g_crash.in_fd, TCIFLUSH);
        write_without_blocking(g_crash.out_fd, g_crash.reset.data(), g_crash.reset_size);
    }
    ::raise(signo);
}

void install_one(UndoStack& undo, int signo, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    // One handler at a time: a signal that came while another is being handled would
    // otherwise run first, on top of it, and be noted as the earlier one.
    sigemptyset(&action.sa_mask);
    if (handler == on_signal)
        for (int other : kNotedSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = flags;
    struct sigaction old {};
    if (::sigaction(signo, &action, &old) == 0)
        undo.push([signo, old] { ::sigaction(signo, &old, nullptr); });
}

}  // namespace

SignalPipe::SignalPipe() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    for (int fd : fds) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        // Non-blocking both ways: a handler must never block, nor the reader.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
}

SignalPipe::~SignalPipe() {
    ::close(read_fd_);
    ::close(write_fd_);
}

bool SignalPipe::break_pending() const {
    return g_noted.break_key.load();
}

void SignalPipe::clear_wake() {
    if (!g_noted.wake_sent.exchange(false)) return;
    // One byte per wake-up; a read that finds it not yet written leaves it for the next poll.
    std::array<unsigned char, 16> bytes{};
    [[maybe_unused]] const ssize_t n = ::read(read_fd_, bytes.data(), bytes.size());
}

SignalsSeen SignalPipe::take() {
    clear_wake();
    SignalsSeen seen;
    seen.break_key = g_noted.break_key.load();
    const std::uint32_t stop = g_noted.last_stop.load();
    const std::uint32_t resume = g_noted.last_continue.load();
    seen.resume = resume != continues_seen_;
    seen.suspend = stop != stops_seen_ && stop > resume && !seen.break_key;
    stops_seen_ = stop;
    continues_seen_ = resume;
    seen.resize = g_noted.resize.exchange(false);
    return seen;
}

bool SignalPipe::stop(std::chrono::milliseconds grace, const std::function<void()>& give_back) {
    const auto cancelled = [] {
        return g_noted.break_key.load() || g_noted.last_continue.load() > g_noted.last_stop.load();
    };
    const auto until = std::chrono::steady_clock::now() + grace;
    while (!cancelled()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{read_fd_, POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left.count()));
        clear_wake();  // what came stays noted for take()
    }
    bool gave_back = false;
    if (!cancelled()) {
        if (give_back) give_back();
        gave_back = true;
        // A continue that came while the terminal was being given back cancels the stop too.
        if (!cancelled()) ::raise(SIGSTOP);
    }
    // The continue that ended the stop, or cancelled it, has been dealt with here.
    stops_seen_ = g_noted.last_stop.load();
    continues_seen_ = g_noted.last_continue.load();
    return gave_back;
}

void SignalPipe::install(UndoStack& undo) {
    // What an earlier run in this process noted is not this run's business.
    g_noted.break_key.store(false);
    g_noted.resize.store(false);
    g_noted.wake_sent.store(false);
    stops_seen_ = g_noted.last_stop.load();
    continues_seen_ = g_noted.last_continue.load();
    g_noted.wake_fd.store(write_fd_);
    undo.push([] { g_noted.wake_fd.store(-1); });
    // No SA_RESTART for a break: a write that blocks on a terminal that has stopped reading is
    // interrupted rather than resumed.
    for (int signo : kBreakSignals) install_one(undo, signo, on_signal, 0);
    for (int signo : {SIGWINCH, SIGCONT, SIGTSTP}) install_one(undo, signo, on_signal, SA_RESTART);
    install_one(undo, SIGPIPE, SIG_IGN, 0);  // a closed terminal shows up as EPIPE from write()
    for (int signo : kCrashSignals) install_one(undo, signo, on_crash, SA_RESETHAND | SA_NODEFER);
}

void arm_crash_restore(int in_fd, int out_fd, const std::optional<termios>& saved,
                       std::string_view reset, bool flush_input) {
    g_crash.armed.store(false);
    g_crash.in_fd = in_fd;
    g_crash.out_fd = out_fd;
    g_crash.has_termios = saved.has_value();
    if (saved) g_crash.saved = *saved;
    g_crash.flush_input = flush_input;
    g_crash.reset_size = std::min(reset.size(), g_crash.reset.size());
    std::copy_n(reset.begin(), g_crash.reset_size, g_crash.reset.begin());
    g_crash.armed.store(true);
}

void disarm_crash_restore() {
    g_crash.armed.store(false);
}

}  // namespace terminal
