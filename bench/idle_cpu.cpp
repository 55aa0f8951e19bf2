// CPU used by the game while it waits: at a command prompt, in a key wait of the title screens
// and in a pause. Each wait runs in a child on its own pty; the three run side by side and the
// CPU time of every thread of the child is read from /proc before and after a window of
// (about) ten seconds.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "story/story.hpp"
#include "support.hpp"

namespace {

using namespace std::chrono_literals;

struct Wait {
    const char* name;
    std::function<void(console::Console&)> game;
    const char* ready;       // output that says the wait has begun
    bool settle;             // let the start-up output finish before the window opens
    const char* end_output;  // output that closes the window by itself, or nullptr
    const char* end_keys;    // keys that end the wait after the window, or nullptr
};

struct Result {
    bool ok = false;
    double window_s = 0;
    double cpu_ms = 0;
    double stat_ms = 0;
    int status = -1;
};

Result measure(const Wait& wait, bench::Pty& pty, pid_t pid) {
    Result r;
    bench::Reader reader(pty.master);
    if (!reader.wait_for(wait.ready, 10s)) return r;
    if (wait.settle) reader.settle(200ms);
    const auto t0 = bench::Steady::now();
    const bench::CpuTime c0 = bench::cpu_time(pid);
    bench::Steady::time_point t1;
    if (wait.end_output) {
        if (!reader.wait_for(wait.end_output, 20s)) return r;
        t1 = bench::Steady::now();
    } else {
        // Keep draining (nothing should come) until the window closes.
        const auto until = t0 + 10s;
        while (bench::Steady::now() < until)
            reader.read_some(std::chrono::ceil<bench::Millis>(until - bench::Steady::now()));
        t1 = bench::Steady::now();
    }
    const bench::CpuTime c1 = bench::cpu_time(pid);
    if (wait.end_keys) bench::write_all(pty.master, wait.end_keys);
    // Keep reading so that the child's last output cannot block it.
    std::thread drain([&] {
        while (reader.read_some(100ms)) {
        }
    });
    const auto exit = bench::wait_exit(pid, 10s);
    ::close(pty.master);  // ends the drain if the child is gone but the slave lingers
    drain.join();
    pty.master = -1;
    r.window_s = bench::seconds_between(t0, t1);
    r.cpu_ms = static_cast<double>(c1.sched_ns - c0.sched_ns) / 1e6;
    r.stat_ms = static_cast<double>(c1.stat_ticks - c0.stat_ticks) * 1000.0 /
                static_cast<double>(bench::clock_ticks_per_second());
    r.status = exit ? exit->status : -1;
    r.ok = exit.has_value();
    return r;
}

}  // namespace

int main() {
    const std::vector<Wait> waits = {
        {"command prompt (read_line)", [](console::Console& c) { c.read_line("COMMAND [A,X]"); },
         "COMMAND [A,X]? ", true, nullptr, "\r"},
        {"key wait (story::wait_for_key)",
         [](console::Console& c) { story::wait_for_key(c, 2, 15, 30, "Paina <ENTeR>"); }, "<ENTeR>",
         true, nullptr, "k"},
        {"pause (delay_seconds(10))",
         [](console::Console& c) {
             c.print_text("p");
             c.delay_seconds(10);
             c.print_text("e");
         },
         "p", false, "e", nullptr},
    };

    std::printf("idle CPU over ~10 s per wait (%s)\n", bench::machine().c_str());
    // Every child is forked before any thread of this process starts.
    std::vector<bench::Pty> ptys;
    std::vector<pid_t> pids;
    for (const Wait& w : waits) {
        ptys.push_back(bench::open_pty(false));
        pids.push_back(bench::spawn_game(ptys.back(), w.game));
    }
    std::vector<Result> results(waits.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < waits.size(); ++i)
        threads.emplace_back([&, i] { results[i] = measure(waits[i], ptys[i], pids[i]); });
    for (auto& t : threads) t.join();

    int failures = 0;
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const Result& r = results[i];
        if (!r.ok) {
            std::printf("  %s: FAILED (the wait did not start or end as expected)\n",
                        waits[i].name);
            ++failures;
            continue;
        }
        const double percent = r.cpu_ms / (r.window_s * 1000.0) * 100.0;
        std::printf("  %s: window %.3f s, CPU %.3f ms (schedstat), %.0f ms (utime+stime)\n",
                    waits[i].name, r.window_s, r.cpu_ms, r.stat_ms);
        bench::figure(std::string("idle CPU, ") + waits[i].name, percent, "%", "< 0.5 %",
                      percent < 0.5);
    }
    return failures == 0 ? 0 : 1;
}
