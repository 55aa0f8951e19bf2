// The real program on a pty: the time from a break from outside (SIGTERM) to the end of the
// program, in the two states that could hold it longest: its terminal has stopped reading, so
// that its output is blocked, and 3000 command lines are typed ahead, each drawing the scene
// again.
//
//   bench_break_latency [path to harkimus] [runs]   (default the built one, 20)
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kFirstPrompt = "COMMAND [A,X]? ";
constexpr int kTypedAheadLines = 3000;
constexpr std::string_view kAttributesQuery = "\x1b[c";
constexpr std::string_view kAttributes = "\x1b[?62;22c";

// A key in each of the title's pauses, then the first command prompt. The start-up query is
// answered as every terminal answers it: a game that ends with it still open waits for it.
bool to_first_prompt(bench::Pty& pty, bench::Reader& reader) {
    const auto deadline = bench::Steady::now() + 10s;
    if (!reader.wait_for(kAttributesQuery, deadline)) return false;
    bench::write_all(pty.master, kAttributes);
    for (auto [text, key] : {std::pair{"VIRPAKKOSTUDIOTEHDAS", " "}, std::pair{"1998", " "},
                             std::pair{"PRESENTS", "\x7f"}}) {
        if (!reader.wait_for(text, deadline)) return false;
        bench::write_all(pty.master, key);
    }
    return reader.wait_for(kFirstPrompt, deadline);
}

int unread_output(int master) {
    int count = 0;
    ::ioctl(master, FIONREAD, &count);
    return count;
}

// Waits for the child to end and returns when it ended, exactly (no polling interval).
std::optional<bench::Steady::time_point> wait_end(pid_t pid, int& status) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, 10000);
    const auto at = bench::Steady::now();
    ::close(fd);
    if (ready != 1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return std::nullopt;
    }
    ::waitpid(pid, &status, 0);
    return at;
}

// Output blocked: the terminal reads nothing while commands make the game draw, until what it
// has written fills the pty and stays there; then SIGTERM.
std::optional<double> blocked_output(const std::string& binary) {
    bench::Pty pty = bench::open_pty(false);
    bench::Reader reader(pty.master);
    const pid_t pid = bench::spawn_program(pty, binary);
    std::optional<double> ms;
    if (to_first_prompt(pty, reader)) {
        std::string keys;
        for (int i = 0; i < 400; ++i) keys += "Z\r";
        bench::write_all(pty.master, keys);
        int last = -1;
        auto steady_since = bench::Steady::now();
        const auto deadline = steady_since + 10s;
        while (bench::Steady::now() < deadline) {
            const int unread = unread_output(pty.master);
            if (unread != last) {
                last = unread;
                steady_since = bench::Steady::now();
            } else if (unread >= 4000 && bench::Steady::now() - steady_since > 200ms) {
                break;
            }
            ::poll(nullptr, 0, 10);
        }
        const auto t0 = bench::Steady::now();
        ::kill(pid, SIGTERM);
        int status = 0;
        if (const auto t1 = wait_end(pid, status);
            t1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ms = bench::micros_between(t0, *t1) / 1000.0;
    } else {
        ::kill(pid, SIGKILL);
        bench::wait_exit(pid, 5s);
    }
    bench::close_pty(pty);
    return ms;
}

// Typed ahead: 3000 lines sent as fast as the pty takes them, the output read all along; once
// the game has drawn the scene again 100 times, SIGTERM. Returns the time and the number of
// scenes drawn by then and in all.
struct TypedAhead {
    double ms = 0;
    int drawn_before = 0;
    int drawn = 0;
};
std::optional<TypedAhead> typed_ahead(const std::string& binary) {
    bench::Pty pty = bench::open_pty(false);
    bench::Reader reader(pty.master);
    const pid_t pid = bench::spawn_program(pty, binary);
    std::optional<TypedAhead> result;
    if (to_first_prompt(pty, reader)) {
        reader.take();
        std::string keys;
        for (int i = 0; i < kTypedAheadLines; ++i) keys += "Z\r";
        ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
        std::string_view rest = keys;
        auto drawn = [&] {
            int n = 0;
            for (std::size_t at = 0;
                 (at = reader.seen().find(kFirstPrompt, at)) != std::string::npos; ++at)
                ++n;
            return n;
        };
        const auto deadline = bench::Steady::now() + 10s;
        TypedAhead r;
        while (bench::Steady::now() < deadline && (r.drawn_before = drawn()) < 100) {
            const ssize_t n = rest.empty() ? 0 : ::write(pty.master, rest.data(), rest.size());
            if (n > 0) rest.remove_prefix(static_cast<std::size_t>(n));
            reader.read_some(1ms);
        }
        const auto t0 = bench::Steady::now();
        ::kill(pid, SIGTERM);
        // Keep reading, so that only the break, never the output, holds it.
        const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        std::optional<bench::Steady::time_point> t1;
        std::size_t answered = reader.seen().size();
        while (fd >= 0 && bench::Steady::now() < t0 + 10s) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {pty.master, POLLIN, 0}};
            ::poll(fds, 2, 100);
            if (fds[0].revents != 0) {
                t1 = bench::Steady::now();
                break;
            }
            if (fds[1].revents != 0) {
                reader.read_some(0ms);
                // The question behind the resets at the end, answered as a terminal would.
                if (const auto at = reader.seen().find(kAttributesQuery, answered);
                    at != std::string::npos) {
                    bench::write_all(pty.master, kAttributes);
                    answered = at + 1;
                }
            }
        }
        if (fd >= 0) ::close(fd);
        int status = 0;
        if (!t1) ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        reader.settle(20ms);
        r.drawn = drawn();
        if (t1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            r.ms = bench::micros_between(t0, *t1) / 1000.0;
            result = r;
        }
    } else {
        ::kill(pid, SIGKILL);
        bench::wait_exit(pid, 5s);
    }
    bench::close_pty(pty);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : HARKIMUS_BINARY;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    std::printf("real program %s (%s)\n", binary.c_str(), bench::machine().c_str());
    int failures = 0;

    std::vector<double> blocked;
    for (int i = 0; i < runs; ++i) {
        if (const auto ms = blocked_output(binary))
            blocked.push_back(*ms);
        else
            ++failures;
    }
    std::printf("  output blocked: %d runs, the terminal reading nothing\n", runs);
    if (!blocked.empty()) {
        bench::figure("SIGTERM to the end, output blocked, p50", bench::percentile(blocked, 50),
                      "ms");
        bench::figure("SIGTERM to the end, output blocked, max", bench::max_of(blocked), "ms",
                      "< 100 ms", bench::max_of(blocked) < 100);
    }

    std::vector<double> ahead;
    int before = 0, drawn = 0;
    for (int i = 0; i < runs; ++i) {
        if (const auto r = typed_ahead(binary)) {
            ahead.push_back(r->ms);
            before = std::max(before, r->drawn_before);
            drawn = std::max(drawn, r->drawn);
        } else {
            ++failures;
        }
    }
    std::printf(
        "  typed ahead: %d runs, %d lines; the break came after %d scenes, at most %d were"
        " drawn in all\n",
        runs, kTypedAheadLines, before, drawn);
    if (!ahead.empty()) {
        bench::figure("SIGTERM to the end, typed ahead, p50", bench::percentile(ahead, 50), "ms");
        bench::figure("SIGTERM to the end, typed ahead, max", bench::max_of(ahead), "ms",
                      "< 100 ms", bench::max_of(ahead) < 100);
    }
    if (failures) std::printf("  FAILED: %d runs did not end with status 0\n", failures);
    return failures == 0 && !blocked.empty() && !ahead.empty() && bench::max_of(blocked) < 100 &&
                   bench::max_of(ahead) < 100
               ? 0
               : 1;
}
