/*
 * Runs a program or a function in a forked child on the slave side of a pseudo-terminal and
 * measures it from the master side. A Pty is opened first, a spawn call gives its slave to the
 * child and closes the parent's copy, a Reader collects the output, and wait_exit reaps the child
 * with its resource figures. As the parent holds no slave after a spawn, the end of the child
 * shows up as end of file on the master. The remaining functions sample /proc, reduce measurements
 * to statistics and print them.
 */
#include "support.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "terminal/terminal.hpp"

namespace bench {
namespace {

// Takes its error from errno, so it must be called before anything else can change errno.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The child side of every spawn: a session of its own with the slave as controlling terminal,
// so that closing the master hangs it up as closing a terminal window would. Every other
// descriptor goes: a pty of another child kept open here would keep that one from hanging up.
// The environment names the terminal, whatever the benchmark itself runs in.
void become_terminal_child(Pty& pty, const TerminalKind& kind) {
    // The slave's number splits the descriptor table in two: slave 7 closes 3 to 6, then 8 and up.
    // With slave 3 the lower range would be empty, so it is skipped. setsid has to precede
    // TIOCSCTTY, because only a session leader without a terminal can acquire one.
    const auto slave = static_cast<unsigned>(pty.slave);
    if (slave > 3) ::close_range(3, slave - 1, 0);
    ::close_range(slave + 1, ~0U, 0);
    ::setsid();
    ::ioctl(pty.slave, TIOCSCTTY, 0);
    ::setenv("TERM", kind.term.c_str(), 1);
    // An empty colorterm must remove an inherited value, or the child would see the colour support
    // of the terminal the benchmark was started from.
    if (kind.colorterm.empty())
        ::unsetenv("COLORTERM");
    else
        ::setenv("COLORTERM", kind.colorterm.c_str(), 1);
    ::unsetenv("TMUX");
    ::unsetenv("STY");
}

}  // namespace

Pty open_pty(bool raw_input) {
    Pty pty;
    pty.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.master < 0) fail("posix_openpt");
    if (::grantpt(pty.master) != 0 || ::unlockpt(pty.master) != 0) fail("grantpt/unlockpt");
    const char* name = ::ptsname(pty.master);
    if (name == nullptr) fail("ptsname");
    // O_NOCTTY keeps the benchmark from acquiring this terminal itself; the child claims it later
    // with TIOCSCTTY.
    pty.slave = ::open(name, O_RDWR | O_NOCTTY);
    if (pty.slave < 0) fail("open slave");
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ::ioctl(pty.master, TIOCSWINSZ, &ws);
    if (raw_input) {
        termios t{};
        ::tcgetattr(pty.slave, &t);
        // With IXON off, Ctrl-S and Ctrl-Q arrive as input instead of stopping and restarting
        // output.
        t.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR);
        // Echo has to be off here, or keys typed ahead would come back on the master and count as
        // program output.
        t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        ::tcsetattr(pty.slave, TCSANOW, &t);
    }
    return pty;
}

// Works before and after a spawn, when slave is already -1, and a second call closes nothing.
void close_pty(Pty& pty) {
    if (pty.slave >= 0) ::close(pty.slave);
    if (pty.master >= 0) ::close(pty.master);
    pty = {};
}

pid_t spawn_child(Pty& pty, const std::function<int(int slave)>& body) {
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        become_terminal_child(pty, {});
        int status = 1;
        try {
            status = body(pty.slave);
        } catch (...) {
            // An exception must not unwind into the child's copy of the caller's stack, so it
            // becomes exit status 2.
            status = 2;
        }
        // _Exit skips the atexit handlers and static destructors inherited from the parent.
        std::_Exit(status);
    }
    ::close(pty.slave);
    // Marks the descriptor as gone, so that close_pty can't close an unrelated file that has since
    // received the same number.
    pty.slave = -1;
    return pid;
}

pid_t spawn_game(Pty& pty, const std::function<void(console::Console&)>& game) {
    return spawn_child(
        pty, [&](int slave) { return terminal::run_on_terminal(slave, slave, {}, game); });
}

pid_t spawn_program(Pty& pty, const std::string& path, const TerminalKind& kind) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        become_terminal_child(pty, kind);
        // If the slave is itself 0, 1 or 2, dup2 onto the same number changes nothing and the
        // close below is skipped.
        for (int fd = 0; fd <= 2; ++fd) ::dup2(pty.slave, fd);
        if (pty.slave > 2) ::close(pty.slave);
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; 127 is the status shells use for a command that was not
        // found.
        std::_Exit(127);
    }
    ::close(pty.slave);
    pty.slave = -1;
    return pid;
}

pid_t spawn_reader(Pty& pty) {
    return spawn_child(pty, [](int slave) {
        char buffer[256];
        while (::read(slave, buffer, sizeof buffer) > 0) {
        }
        return 0;
    });
}

bool Reader::read_some(Millis timeout) {
    if (eof_) return false;
    pollfd pfd{fd_, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(timeout.count()));
    // True means "not at the end", so a timeout returns it too; callers detect new data by the
    // growth of seen_.
    if (ready <= 0) return true;
    char buffer[65536];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
        seen_.append(buffer, static_cast<std::size_t>(n));
        // take() empties seen_ but leaves this count, which therefore covers the whole run.
        total_ += static_cast<std::uint64_t>(n);
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    eof_ = true;  // EIO: every slave descriptor is closed
    return false;
}

bool Reader::wait_for(std::string_view needle, Steady::time_point deadline) {
    std::size_t from = 0;
    for (;;) {
        if (seen_.find(needle, from) != std::string::npos) return true;
        // Resumes where a match split between two reads could begin: with 100 bytes seen and a
        // needle of 10, the next search starts at 91, covering the last 9 bytes again.
        from = seen_.size() >= needle.size() ? seen_.size() - needle.size() + 1 : 0;
        const auto now = Steady::now();
        if (now >= deadline || eof_) return false;
        // Rounded up, since 0.4 ms cut down to 0 would make poll return at once and the loop spin
        // until the deadline.
        const auto left = std::chrono::ceil<Millis>(deadline - now);
        read_some(std::min(left, Millis(1000)));
    }
}

bool Reader::wait_for_bytes(std::size_t count, Steady::time_point deadline) {
    // Counts what is in seen_, so bytes already removed by take() don't contribute.
    while (seen_.size() < count) {
        const auto now = Steady::now();
        if (now >= deadline || eof_) return false;
        read_some(std::min(std::chrono::ceil<Millis>(deadline - now), Millis(1000)));
    }
    return true;
}

void Reader::settle(Millis idle) {
    for (;;) {
        const std::size_t before = seen_.size();
        // Each arrival restarts the idle wait, so a steady stream keeps this running.
        if (!read_some(idle) || seen_.size() == before) return;
    }
}

std::string Reader::take() {
    std::string out;
    out.swap(seen_);
    return out;
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        // A write may accept only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

CpuTime cpu_time(pid_t pid) {
    CpuTime t;
    const std::string base = "/proc/" + std::to_string(pid);
    if (DIR* dir = ::opendir((base + "/task").c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream in(base + "/task/" + entry->d_name + "/schedstat");
            std::int64_t ns = 0;
            // A thread that ended after the directory was read has no file to open and adds
            // nothing.
            if (in >> ns) t.sched_ns += ns;
        }
        ::closedir(dir);
    }
    std::ifstream stat(base + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name may hold spaces; the fields after it are counted from its ')'.
    const auto close = line.rfind(')');
    if (close != std::string::npos) {
        // Skipping ") " makes the state letter the first field read, which is field 3 of the line;
        // 14 and 15 are then utime and stime.
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14 || i == 15) t.stat_ticks += std::stoll(field);
        }
    }
    return t;
}

// The divisor for stat_ticks: at 100 ticks per second, 25 ticks are 0.25 s.
long clock_ticks_per_second() {
    return ::sysconf(_SC_CLK_TCK);
}

std::optional<long> vm_hwm_kb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            if (in >> kb) return kb;
            return std::nullopt;
        }
        // Drops the rest of the line, so that the next word read is again a key.
        in.ignore(1 << 20, '\n');
    }
    return std::nullopt;
}

std::optional<Exit> wait_exit(pid_t pid, Millis timeout) {
    const auto deadline = Steady::now() + timeout;
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t r = ::wait4(pid, &status, WNOHANG, &usage);
        if (r == pid) {
            Exit e;
            // A normal exit gives 0 or more, death by a signal its negative number, such as -9 for
            // SIGKILL.
            e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            e.maxrss_kb = usage.ru_maxrss;
            e.cpu_seconds =
                static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            return e;
        }
        // Tested after wait4, so even a zero timeout polls the child once. The blocking waitpid
        // after the kill leaves no zombie behind.
        if (Steady::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(Millis(2));
    }
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least p percent of the values at or below it.
    auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    // For 20 values, p 50 gives rank 10 and so values[9]; p 0 gives rank 0, which is raised to 1
    // to stay inside the vector.
    rank = std::clamp<std::size_t>(rank, 1, values.size());
    return values[rank - 1];
}

double min_of(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}
double max_of(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}
double mean_of(const std::vector<double>& values) {
    return values.empty() ? 0
                          : std::accumulate(values.begin(), values.end(), 0.0) /
                                static_cast<double>(values.size());
}

std::string visible(std::string_view bytes) {
    std::string out;
    for (const char ch : bytes) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // bytes without this cast.
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0x1b) {
            out += "\\e";
        } else if (b < 0x20 || b == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

double micros_between(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}
double seconds_between(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

std::string machine() {
    std::ifstream in("/proc/cpuinfo");
    std::string line, model = "unknown";
    while (std::getline(in, line)) {
        // The first processor's entry stands for the machine; without such a line the model stays
        // "unknown".
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) model = line.substr(colon + 2);
            break;
        }
    }
    return "nproc " + std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) + ", " + model;
}

void figure(std::string_view name, double value, std::string_view unit, std::string_view target,
            std::optional<bool> met) {
    // The views need not end in a null byte, so their lengths are passed as precisions.
    std::printf("  %-52.*s %12.3f %-6.*s", static_cast<int>(name.size()), name.data(), value,
                static_cast<int>(unit.size()), unit.data());
    if (!target.empty())
        std::printf("  target %.*s", static_cast<int>(target.size()), target.data());
    // Without a verdict no bracket is printed at all.
    if (met) std::printf("  [%s]", *met ? "ok" : "MISS");
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace bench
