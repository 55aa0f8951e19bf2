// Delay from a key press to the end of a pause, through a pty: the game pauses for three
// seconds and prints "x", for ever. A key is written some random time into each pause and timed
// until the "x" arrives.
//
//   bench_pause_key [samples]     (default 100)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "support.hpp"

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    const int samples = argc > 1 ? std::atoi(argv[1]) : 100;
    std::printf("key press to end of delay_seconds(3), %d samples (%s)\n", samples,
                bench::machine().c_str());

    bench::Pty pty = bench::open_pty(false);
    const pid_t pid = bench::spawn_game(pty, [](console::Console& c) {
        for (;;) {
            c.delay_seconds(3);
            c.print_text("x");
        }
    });
    bench::Reader reader(pty.master);
    // The start-up output, then the first pause is under way.
    reader.settle(300ms);
    reader.take();

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> into_pause_ms(20, 200);
    std::vector<double> us;
    for (int i = 0; i < samples; ++i) {
        std::this_thread::sleep_for(bench::Millis(into_pause_ms(random)));
        const auto t0 = bench::Steady::now();
        bench::write_all(pty.master, "k");
        if (!reader.wait_for("x", t0 + 5s)) {
            std::printf("  FAILED: no end of the pause after sample %d\n", i);
            return 1;
        }
        us.push_back(bench::micros_between(t0, bench::Steady::now()));
        reader.take();
    }
    bench::figure("key to end of pause, p50", bench::percentile(us, 50) / 1000.0, "ms");
    bench::figure("key to end of pause, p99", bench::percentile(us, 99) / 1000.0, "ms");
    const double worst = bench::max_of(us) / 1000.0;
    bench::figure("key to end of pause, max", worst, "ms", "< 5 ms", worst < 5.0);

    bench::close_pty(pty);
    bench::wait_exit(pid, 5s);
    return 0;
}
