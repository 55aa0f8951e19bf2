// A large paste taken in: the real terminal front end on a pty reads a line while 8 MB are
// pasted into it (in bracketed-paste markers, as a terminal sends a paste), then Enter; timed
// from the first byte written to the "E" the game prints once the line has been entered. The
// line keeps its first 255 characters and drops the rest, so the figure is the reading and
// decoding of the input, not the echo.
//
//   bench_paste [megabytes] [runs]     (default 8 3)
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
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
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
        const auto t0 = bench::Steady::now();
        // Written from a thread of its own while this one reads the echo, so neither side of
        // the pty fills up and holds the other.
        std::thread writer([&] { bench::write_all(pty.master, paste); });
        const bool ended = reader.wait_for("E", 60s);
        const double s = bench::seconds_between(t0, bench::Steady::now());
        writer.join();
        bench::close_pty(pty);
        bench::wait_exit(pid, 5s);
        if (!ended) {
            std::printf("  FAILED: the line was never entered\n");
            return 1;
        }
        seconds.push_back(s);
    }
    const double worst = bench::max_of(seconds);
    bench::figure("paste taken in, min", bench::min_of(seconds), "s");
    bench::figure("paste taken in, max", worst, "s", "< 1 s", worst < 1.0);
    return 0;
}
