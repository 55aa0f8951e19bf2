// Lengths of delay_seconds(1) and delay_seconds(3) on the game's own path: the real terminal
// front end on a pty, its event source and its clock. Each child reads a line, prints "S",
// pauses for as many seconds as the line said and prints "E"; the pause is timed from the "S"
// to the "E" as they arrive on the pty, so the output's own latency, alike at both ends,
// cancels out. Each line is typed at a random moment, so the pause starts at a random phase of
// the 18.2065 Hz timer, the way a pause in the game starts whenever the drawing before it
// ends. Several games pause side by side to collect more runs in the same time. Optionally the
// games run niced (the kernel gives a niced poll() timeout five times the slack) beside
// processes that keep CPUs busy.
//
//   bench_pause_length [games] [runs of 1 s each] [runs of 3 s each] [nice] [busy processes]
//   (default 8 12 4 0 0)
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support.hpp"

namespace {

constexpr double kTick = 65536.0 / 1193180.0;  // seconds per timer tick

struct Range {
    long long seconds;
    long long ticks;
    double stated_low, stated_high;  // the same range rounded to hundredths of a second
};

void report(const Range& range, const std::vector<double>& lengths) {
    const double low = static_cast<double>(range.ticks - 1) * kTick;
    const double high = static_cast<double>(range.ticks) * kTick;
    int outside_ticks = 0, outside_stated = 0;
    for (double s : lengths) {
        if (s < low || s > high) ++outside_ticks;
        if (s < range.stated_low || s > range.stated_high) ++outside_stated;
    }
    const double lo = bench::min_of(lengths), hi = bench::max_of(lengths);
    std::printf("  delay_seconds(%lld): %zu runs, %lld ticks, %.4f-%.4f s by the tick periods\n",
                range.seconds, lengths.size(), range.ticks, low, high);
    const std::string name = "delay_seconds(" + std::to_string(range.seconds) + ")";
    char target[64];
    std::snprintf(target, sizeof target, ">= %.3f ms", low * 1000);
    bench::figure(name + " min", lo * 1000, "ms", target, lo >= low);
    std::snprintf(target, sizeof target, "<= %.3f ms", high * 1000);
    bench::figure(name + " max", hi * 1000, "ms", target, hi <= high);
    bench::figure(name + " mean", bench::mean_of(lengths) * 1000, "ms");
    std::printf("  runs outside %lld-%lld tick periods: %d; outside %.2f-%.2f s: %d\n",
                range.ticks - 1, range.ticks, outside_ticks, range.stated_low, range.stated_high,
                outside_stated);
}

// The game in each child: every line typed is a pause of that many seconds, between an "S" and
// an "E" printed on a screen cleared each time (only changes are sent) that never scrolls (a
// scroll's escape sequence ends in an S).
void pausing_game(console::Console& c) {
    for (;;) {
        c.clear_screen();
        const std::string line = c.read_line("");
        c.print_text("S");
        c.delay_seconds(line == "3" ? 3 : 1);
        c.print_text("E");
    }
}

// The reference for the CPU a pause takes: a child on a pty of its own that reads a line
// (canonical mode), prints "S", sleeps to the same tick edge as the game would with
// clock_nanosleep(TIMER_ABSTIME) alone, and prints "E".
int plain_sleeper(int slave) {
    const auto epoch = std::chrono::steady_clock::now();
    char line[64];
    for (;;) {
        const ssize_t n = ::read(slave, line, sizeof line);
        if (n <= 0) return 0;
        const long long seconds = line[0] == '3' ? 3 : 1;
        ::write(slave, "S", 1);
        const auto now = std::chrono::steady_clock::now() - epoch;
        const auto edge = console::nth_tick_edge(std::chrono::duration_cast<console::Nanos>(now),
                                                 console::ticks_for_seconds(seconds));
        const auto at = (epoch + edge).time_since_epoch().count();
        const timespec when{static_cast<time_t>(at / 1'000'000'000),
                            static_cast<long>(at % 1'000'000'000)};
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
        }
        ::write(slave, "E", 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    const int games = argc > 1 ? std::atoi(argv[1]) : 8;
    const int runs_1 = argc > 2 ? std::atoi(argv[2]) : 12;
    const int runs_3 = argc > 3 ? std::atoi(argv[3]) : 4;
    const int niceness = argc > 4 ? std::atoi(argv[4]) : 0;
    const int busy = argc > 5 ? std::atoi(argv[5]) : 0;
    std::printf(
        "pause lengths through a pty, %d games x (%d x 1 s + %d x 3 s), nice %d, %d busy "
        "processes (%s)\n",
        games, runs_1, runs_3, niceness, busy, bench::machine().c_str());

    // The busy processes at the usual priority; then this one and the games it forks niced.
    std::vector<pid_t> busy_pids;
    for (int i = 0; i < busy; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            volatile unsigned long spins = 0;
            for (;;) spins = spins + 1;
        }
        busy_pids.push_back(pid);
    }
    if (niceness != 0) ::setpriority(PRIO_PROCESS, 0, niceness);

    std::mutex mutex;
    std::vector<double> one, three, three_cpu, reference_cpu, reference_three;
    bool failed = false;
    std::vector<std::thread> threads;
    // The games, then one plain sleeper beside them.
    for (int t = 0; t <= games; ++t) {
        const bool reference = t == games;
        bench::Pty pty = bench::open_pty(false);
        const pid_t pid = reference ? bench::spawn_child(pty, plain_sleeper)
                                    : bench::spawn_game(pty, pausing_game);
        threads.emplace_back([&, t, reference, pty, pid]() mutable {
            bench::Reader reader(pty.master);
            // The cursor is shown when the game waits for the next line.
            const std::string_view waiting = reference ? "E" : "\x1b[?25h";
            if (!reference) reader.wait_for(waiting, 5s);
            std::mt19937 random(static_cast<unsigned>(1000 + t));
            std::uniform_int_distribution<int> phase_us(0, 60000);
            auto run = [&](long long seconds, std::vector<double>& into) {
                std::this_thread::sleep_for(std::chrono::microseconds(phase_us(random)));
                reader.take();
                bench::write_all(pty.master, std::to_string(seconds) + "\r");
                if (!reader.wait_for("S", 5s)) return false;
                const auto t0 = bench::Steady::now();
                const std::int64_t cpu0 = bench::cpu_time(pid).sched_ns;
                reader.take();
                if (!reader.wait_for("E", 10s)) return false;
                const double s = bench::seconds_between(t0, bench::Steady::now());
                const std::int64_t cpu1 = bench::cpu_time(pid).sched_ns;
                if (!reference) reader.wait_for(waiting, 5s);
                std::lock_guard lock(mutex);
                into.push_back(s);
                if (seconds == 3)
                    (reference ? reference_cpu : three_cpu)
                        .push_back(static_cast<double>(cpu1 - cpu0) / 1e6);
                return true;
            };
            bool ok = true;
            for (int i = 0; ok && !reference && i < runs_1; ++i) ok = run(1, one);
            for (int i = 0; ok && i < runs_3; ++i) ok = run(3, reference ? reference_three : three);
            bench::close_pty(pty);
            bench::wait_exit(pid, 5s);
            if (!ok) {
                std::lock_guard lock(mutex);
                failed = true;
            }
        });
    }
    for (auto& t : threads) t.join();
    for (const pid_t pid : busy_pids) {
        ::kill(pid, SIGKILL);
        bench::wait_exit(pid, 5s);
    }
    if (failed) {
        std::printf("  FAILED: a game did not answer\n");
        return 1;
    }

    report({1, console::ticks_for_seconds(1), 0.93, 0.99}, one);
    report({3, console::ticks_for_seconds(3), 2.97, 3.02}, three);
    // CPU from the "S" to the "E": the pause and the printing around it.
    bench::figure("delay_seconds(3) CPU, p50", bench::percentile(three_cpu, 50), "ms");
    bench::figure("delay_seconds(3) CPU, max", bench::max_of(three_cpu), "ms", "<= 0.5 ms",
                  bench::max_of(three_cpu) <= 0.5);
    bench::figure("plain clock_nanosleep to the edge, CPU, max", bench::max_of(reference_cpu),
                  "ms");
    bench::figure("plain clock_nanosleep to the edge, 3 s, max",
                  bench::max_of(reference_three) * 1000, "ms");
    return 0;
}
