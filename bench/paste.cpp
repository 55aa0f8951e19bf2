// A large paste taken in: the real terminal front end on a pty reads a line while 8 MB are
// pasted into it (in bracketed-paste markers, as a terminal sends a paste), then Enter; timed
// from the first byte written to the "E" the game prints once the line has been entered. The
// line keeps its first 255 characters and drops the rest, so the figure is the reading and
// decoding of the input, not the echo. Its CPU time (every thread's, from schedstat) is set
// against that of `cat` reading the same paste off the same kind of pty into /dev/null, in the
// same run: the floor for any program that reads it.
//
//   bench_paste [megabytes] [runs]     (default 8 3)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support.hpp"

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 8;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    std::printf("a paste of %d MB taken in through a pty, %d runs (%s)\n", megabytes, runs,
                bench::machine().c_str());

    const std::string paste =
        "\x1b[200~" + std::string(static_cast<std::size_t>(megabytes) << 20, 'p') + "\x1b[201~\r";
    std::vector<double> seconds, cpu, cat_cpu;
    for (int run = 0; run < runs; ++run) {
        {
            // cat, raw, so that the bytes pass as they are; done when the master closes.
            bench::Pty pty = bench::open_pty(true);
            const pid_t pid = bench::spawn_child(pty, [](int slave) {
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(slave, 0);
                ::dup2(null, 1);
                ::execl("/bin/cat", "cat", static_cast<char*>(nullptr));
                return 127;
            });
            bench::write_all(pty.master, paste);
            // What the pty still holds is read once cat's CPU time stands still.
            for (std::int64_t was = -1, now = 0; now != was; std::this_thread::sleep_for(20ms)) {
                was = now;
                now = bench::cpu_time(pid).sched_ns;
            }
            bench::close_pty(pty);
            if (const auto exit = bench::wait_exit(pid, 10s)) cat_cpu.push_back(exit->cpu_seconds);
        }
        bench::Pty pty = bench::open_pty(false);
        const pid_t pid = bench::spawn_game(pty, [](console::Console& c) {
            for (;;) {
                c.read_line("");
                c.print_text("E");
            }
        });
        bench::Reader reader(pty.master);
        // The cursor is shown once the game reads the line.
        if (!reader.wait_for("\x1b[?25h", 5s)) {
            std::printf("  FAILED: the game did not start\n");
            return 1;
        }
        reader.take();
        const bench::CpuTime c0 = bench::cpu_time(pid);
        const auto t0 = bench::Steady::now();
        // Written from a thread of its own while this one reads the echo, so neither side of
        // the pty fills up and holds the other.
        std::thread writer([&] { bench::write_all(pty.master, paste); });
        const bool ended = reader.wait_for("E", 60s);
        const double s = bench::seconds_between(t0, bench::Steady::now());
        const bench::CpuTime c1 = bench::cpu_time(pid);
        writer.join();
        bench::close_pty(pty);
        bench::wait_exit(pid, 5s);
        if (!ended) {
            std::printf("  FAILED: the line was never entered\n");
            return 1;
        }
        seconds.push_back(s);
        cpu.push_back(static_cast<double>(c1.sched_ns - c0.sched_ns) / 1e9);
    }
    const double worst = bench::max_of(seconds);
    bench::figure("paste taken in, min", bench::min_of(seconds), "s");
    bench::figure("paste taken in, max", worst, "s", "< 1 s", worst < 1.0);
    bench::figure("the game's CPU, min", bench::min_of(cpu), "s");
    bench::figure("the game's CPU, max", bench::max_of(cpu), "s");
    if (!cat_cpu.empty()) {
        bench::figure("cat's CPU on the same pty, min", bench::min_of(cat_cpu), "s");
        bench::figure("cat's CPU on the same pty, max", bench::max_of(cat_cpu), "s");
        // Each run's game against the fastest cat, so that a busy moment weighs against the game.
        const double ratio = bench::max_of(cpu) / bench::min_of(cat_cpu);
        bench::figure("the game's CPU against cat's, worst run", ratio, "x", "<= 4x", ratio <= 4);
    }
    return 0;
}
