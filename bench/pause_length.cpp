// Lengths of delay_seconds(1) and delay_seconds(3) on the real SteadyClock, in-process on the
// headless display. Each pause starts at a random phase of the 18.2065 Hz timer, the way a
// pause in the game starts whenever the drawing before it ends; several consoles pause side by
// side to collect more runs in the same time.
//
//   bench_pause_length [consoles] [runs of 1 s each] [runs of 3 s each]   (default 8 12 4)
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "console/headless.hpp"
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
        // A wake-up comes a little after its deadline; a millisecond of that is allowed.
        if (s < low || s > high + 0.001) ++outside_ticks;
        if (s < range.stated_low || s > range.stated_high) ++outside_stated;
    }
    const double lo = bench::min_of(lengths), hi = bench::max_of(lengths);
    std::printf("  delay_seconds(%lld): %zu runs, %lld ticks, %.4f-%.4f s by the tick periods\n",
                range.seconds, lengths.size(), range.ticks, low, high);
    const std::string name = "delay_seconds(" + std::to_string(range.seconds) + ")";
    char target[64];
    std::snprintf(target, sizeof target, ">= %.3f ms", low * 1000);
    bench::figure(name + " min", lo * 1000, "ms", target, lo >= low);
    std::snprintf(target, sizeof target, "<= %.3f ms", (high + 0.001) * 1000);
    bench::figure(name + " max", hi * 1000, "ms", target, hi <= high + 0.001);
    bench::figure(name + " mean", bench::mean_of(lengths) * 1000, "ms");
    std::printf("  runs outside %lld-%lld tick periods (+1 ms): %d; outside %.2f-%.2f s: %d\n",
                range.ticks - 1, range.ticks, outside_ticks, range.stated_low, range.stated_high,
                outside_stated);
}

}  // namespace

int main(int argc, char** argv) {
    const int consoles = argc > 1 ? std::atoi(argv[1]) : 8;
    const int runs_1 = argc > 2 ? std::atoi(argv[2]) : 12;
    const int runs_3 = argc > 3 ? std::atoi(argv[3]) : 4;
    std::printf("pause lengths on SteadyClock, %d consoles x (%d x 1 s + %d x 3 s) (%s)\n",
                consoles, runs_1, runs_3, bench::machine().c_str());

    std::mutex mutex;
    std::vector<double> one, three;
    std::vector<std::thread> threads;
    for (int t = 0; t < consoles; ++t) {
        threads.emplace_back([&, t] {
            console::Keyboard keyboard;
            console::SteadyClock clock;
            console::HeadlessDisplay display;
            console::Console console(keyboard, clock, display);
            std::mt19937 random(static_cast<unsigned>(1000 + t));
            std::uniform_int_distribution<int> phase_us(0, 60000);
            auto run = [&](long long seconds, std::vector<double>& into) {
                std::this_thread::sleep_for(std::chrono::microseconds(phase_us(random)));
                const auto t0 = bench::Steady::now();
                console.delay_seconds(seconds);
                const double s = bench::seconds_between(t0, bench::Steady::now());
                std::lock_guard lock(mutex);
                into.push_back(s);
            };
            for (int i = 0; i < runs_1; ++i) run(1, one);
            for (int i = 0; i < runs_3; ++i) run(3, three);
        });
    }
    for (auto& t : threads) t.join();

    report({1, console::ticks_for_seconds(1), 0.93, 0.99}, one);
    report({3, console::ticks_for_seconds(3), 2.97, 3.02}, three);
    return 0;
}
