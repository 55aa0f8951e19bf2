#include "posix/signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace os {
namespace {

// Signal handlers cannot reach the objects of a run, so the little they share with it lives
// here, set up before any handler is installed.
struct Noted {
    std::atomic<int> wake_fd{-1};
    std::atomic<bool> wake_sent{false};  // a byte is in the pipe that nobody has read yet
    std::atomic<bool> break_key{false};
    std::atomic<int> ending{0};  // the signal that ended the game and ends the process (Role::ends)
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

// What each signal does to a run: the one list of them. Every signal whose default action
// ends the process is here (but SIGKILL, which nothing catches, and signals 32 and 33, which the
// C library keeps for its threads and sigaction() refuses), and so is every one the game takes
// notice of.
enum class Role {
    // The break key from outside, since the terminal's own keys no longer send these in raw
    // mode: the game ends as by end_program, everything undone, with exit status 0.
    break_key,
    // Ends the game as the break key does, and then the process by the signal itself, as its
    // default action would have: limits (SIGXCPU, SIGXFSZ), timers and user signals the game
    // never set up, a failing power supply. Whoever sent one sees it in the exit status.
    ends,
    // The job control stops: give the terminal back, stop, take it again on SIGCONT.
    stop,
    resume,
    resize,
    // Nothing for the game: a closed terminal shows up as EPIPE from write(), and a notice of
    // I/O the game never asked for is no reason to end it.
    ignored,
    // A fault: the terminal is restored from the handler, then the signal ends the process
    // (core dump, the shell's report) as it would have.
    crash,
};

struct Rule {
    int signo;
    Role role;
};

// clang-format off
constexpr std::array kRules = {
    Rule{SIGINT,    Role::break_key},
    Rule{SIGTERM,   Role::break_key},
    Rule{SIGHUP,    Role::break_key},  // the terminal went away, or the session ended
    Rule{SIGQUIT,   Role::break_key},  // Ctrl-\ where the terminal still sends it (plain mode)
    Rule{SIGUSR1,   Role::ends},       // user signals: the game gives them no meaning of its own
    Rule{SIGUSR2,   Role::ends},
    Rule{SIGALRM,   Role::ends},       // timers the game never set: someone else's
    Rule{SIGVTALRM, Role::ends},
    Rule{SIGPROF,   Role::ends},
    Rule{SIGXCPU,   Role::ends},       // a limit reached: the game ends as the limit means
    Rule{SIGXFSZ,   Role::ends},
#ifdef SIGSTKFLT
    Rule{SIGSTKFLT, Role::ends},       // unused by Linux itself: only ever sent from outside
#endif
#ifdef SIGPWR
    Rule{SIGPWR,    Role::ends},       // the power is failing: the system is going down
#endif
    Rule{SIGTSTP,   Role::stop},
    Rule{SIGTTIN,   Role::stop},       // from outside; the system's own see on_signal
    Rule{SIGTTOU,   Role::stop},
    Rule{SIGCONT,   Role::resume},
    Rule{SIGWINCH,  Role::resize},
    Rule{SIGPIPE,   Role::ignored},
    Rule{SIGIO,     Role::ignored},    // SIGPOLL too: no descriptor of the game's is set to send it
    Rule{SIGSEGV,   Role::crash},
    Rule{SIGBUS,    Role::crash},
    Rule{SIGFPE,    Role::crash},
    Rule{SIGILL,    Role::crash},
    Rule{SIGABRT,   Role::crash},
    Rule{SIGTRAP,   Role::crash},      // a breakpoint with no debugger to take it
    Rule{SIGSYS,    Role::crash},      // a system call refused (seccomp)
};
// clang-format on
// The real-time signals, SIGRTMIN to SIGRTMAX (no constants: the C library decides them at run
// time), are the application's own; the game uses none of them, so they end it.

// Every signal of the table and the real-time ones, with their roles.
template <typename F>
void for_each_rule(F f) {
    for (const Rule& rule : kRules) f(rule);
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) f(Rule{signo, Role::ends});
}

Role role_of(int signo) {
    for (const Rule& rule : kRules)
        if (rule.signo == signo) return rule.role;
    return Role::ends;  // a real-time signal: no other gets this handler
}

bool noted(Role role) {
    return role != Role::ignored && role != Role::crash;
}

void on_signal(int signo, siginfo_t* info, void*) {
    const int saved_errno = errno;
    switch (role_of(signo)) {
        case Role::stop:
            // The system's own SIGTTIN or SIGTTOU: the game used the terminal from the
            // background, where it is the shell's. Stopped as by the default action, with
            // nothing given back (it is not the game's now); the call is made again on SIGCONT.
            if (signo != SIGTSTP && info != nullptr && info->si_code == SI_KERNEL) {
                ::raise(SIGSTOP);
                break;
            }
            g_noted.last_stop.store(g_noted.order.fetch_add(1) + 1);
            break;
        case Role::resume:
            g_noted.last_continue.store(g_noted.order.fetch_add(1) + 1);
            break;
        case Role::resize:
            g_noted.resize.store(true);
            break;
        case Role::ends:
            // The first to end the game decides how the process ends.
            if (!g_noted.break_key.exchange(true)) g_noted.ending.store(signo);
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

// The default action for `signo`, and the signal again, unblocked: the process ends by it.
// Async-signal-safe.
void end_by(int signo) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signo, &fallback, nullptr);
    ::raise(signo);
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signo);
    ::sigprocmask(SIG_UNBLOCK, &own, nullptr);
}

// Async-signal-safe calls only. Every crash signal is blocked while this runs, this one
// included: a second crash that comes meanwhile (a fault in the clean-up, a signal from
// outside) waits until the reset has been written, rather than end the process half-way
// through it. Then the signal ends the process as the crash would have (core dump, the shell's
// report).
void on_crash(int signo) {
    if (g_crash.armed.exchange(false)) {
        if (g_crash.has_termios) ::tcsetattr(g_crash.in_fd, TCSANOW, &g_crash.saved);
        if (g_crash.flush_input) ::tcflush(g_crash.in_fd, TCIFLUSH);
        write_without_blocking(g_crash.out_fd, g_crash.reset.data(), g_crash.reset_size);
    }
    end_by(signo);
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
    g_noted.ending.store(0);
    g_noted.resize.store(false);
    g_noted.wake_sent.store(false);
    stops_seen_ = g_noted.last_stop.load();
    continues_seen_ = g_noted.last_continue.load();
    g_noted.wake_fd.store(write_fd_);
    undo.push([] { g_noted.wake_fd.store(-1); });

    // One handler at a time: a signal that came while another is being handled would otherwise
    // run first, on top of it, and be noted as the earlier one. The crash handlers block one
    // another the same way (see on_crash).
    sigset_t noted_mask, crash_mask;
    sigemptyset(&noted_mask);
    sigemptyset(&crash_mask);
    for_each_rule([&](Rule rule) {
        if (noted(rule.role)) sigaddset(&noted_mask, rule.signo);
        if (rule.role == Role::crash) sigaddset(&crash_mask, rule.signo);
    });
    for_each_rule([&](Rule rule) {
        struct sigaction action {};
        if (rule.role == Role::ignored) {
            action.sa_handler = SIG_IGN;
        } else if (rule.role == Role::crash) {
            action.sa_handler = on_crash;
            action.sa_mask = crash_mask;
        } else {
            action.sa_sigaction = on_signal;
            action.sa_mask = noted_mask;
            // No SA_RESTART for what ends the game: a write that blocks on a terminal that has
            // stopped reading is interrupted rather than resumed.
            const bool ending = rule.role == Role::break_key || rule.role == Role::ends;
            action.sa_flags = SA_SIGINFO | (ending ? 0 : SA_RESTART);
        }
        struct sigaction old {};
        if (::sigaction(rule.signo, nullptr, &old) != 0) return;
        // One the game was started with ignored stays ignored: whoever started it asked for that.
        if (rule.role == Role::ends && old.sa_handler == SIG_IGN) return;
        if (::sigaction(rule.signo, &action, nullptr) == 0)
            undo.push([signo = rule.signo, old] { ::sigaction(signo, &old, nullptr); });
    });
}

void SignalPipe::end_by_ending_signal() const {
    if (const int signo = g_noted.ending.load(); signo != 0) end_by(signo);
}

void hold_terminal_signals() {
    sigset_t keys;
    sigemptyset(&keys);
    for (int signo : {SIGINT, SIGQUIT, SIGTSTP}) sigaddset(&keys, signo);
    ::sigprocmask(SIG_BLOCK, &keys, nullptr);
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

}  // namespace os
