#include "terminal/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

#include "terminal/sequences.hpp"

namespace terminal {
namespace {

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

void on_signal(int signo) {
    const int saved_errno = errno;
    const int fd = g_wake_fd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signo);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved_errno;
}

// Async-signal-safe calls only. SA_RESETHAND has reinstated the default action, so raising the
// signal again ends the process as the crash would have (core dump, the shell's report).
void on_crash(int signo) {
    if (g_crash.armed.exchange(false)) {
        if (g_crash.has_termios) ::tcsetattr(g_crash.in_fd, TCSANOW, &g_crash.saved);
        [[maybe_unused]] const ssize_t written =
            ::write(g_crash.out_fd, kCrashReset.data(), kCrashReset.size());
    }
    ::raise(signo);
}

// Break keys from outside: the terminal's own keys no longer send them in raw mode.
constexpr std::array kBreakSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void install_one(UndoStack& undo, int signo, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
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
        // Non-blocking both ways: a handler must never block on a full pipe, and the reader
        // drains it until it is empty.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
}

SignalPipe::~SignalPipe() {
    ::close(read_fd_);
    ::close(write_fd_);
}

void SignalPipe::install(UndoStack& undo) {
    g_wake_fd.store(write_fd_);
    undo.push([] { g_wake_fd.store(-1); });
    for (int signo : kBreakSignals) install_one(undo, signo, on_signal, SA_RESTART);
    for (int signo : {SIGWINCH, SIGCONT, SIGTSTP}) install_one(undo, signo, on_signal, SA_RESTART);
    install_one(undo, SIGPIPE, SIG_IGN, 0);  // a closed terminal shows up as EPIPE from write()
    for (int signo : kCrashSignals) install_one(undo, signo, on_crash, SA_RESETHAND | SA_NODEFER);
}

SignalsSeen SignalPipe::drain() {
    std::array<bool, 256> seen{};
    std::array<unsigned char, 64> bytes{};
    for (;;) {
        const ssize_t n = ::read(read_fd_, bytes.data(), bytes.size());
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        for (ssize_t i = 0; i < n; ++i) seen[bytes[i]] = true;
    }
    SignalsSeen result;
    for (int signo : kBreakSignals) result.break_key |= seen[signo];
    result.suspend = seen[SIGTSTP];
    result.resume = seen[SIGCONT];
    result.resize = seen[SIGWINCH];
    return result;
}

void arm_crash_restore(int in_fd, int out_fd, const std::optional<termios>& saved) {
    g_crash.in_fd = in_fd;
    g_crash.out_fd = out_fd;
    g_crash.has_termios = saved.has_value();
    if (saved) g_crash.saved = *saved;
    g_crash.armed.store(true);
}

void disarm_crash_restore() {
    g_crash.armed.store(false);
}

}  // namespace terminal
