// The real program on a pty: time from exec to its first output and to the first text of the
// title, then whole playthroughs from the title to the signpost, typed ahead through the pty
// before the program starts: bytes written to the terminal, peak resident memory, wall time.
// The playthroughs run on an xterm-class terminal in 16 colours; one more each then shows the
// bytes on the Linux console, on GNU screen (which erases in the default colour, so blanks are
// written) and in truecolor.
//
//   bench_playthrough [path to harkimus] [playthroughs] [start-ups]   (default built one, 3, 20)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support.hpp"
#include "walkthrough.hpp"

namespace {

using namespace std::chrono_literals;

// Any key at the title and at the credits, then the winning path of tests/walkthrough.keys to
// the signpost, where "A" ends the program at once.
const std::string kScript = "\r\r" + walkthrough::keys() + "A\r";

constexpr std::string_view kTitleText = "VIRPAKKOSTUDIOTEHDAS";
constexpr std::string_view kSignpostOption = "Vasemmalle";

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : HARKIMUS_BINARY;
    const int playthroughs = argc > 2 ? std::atoi(argv[2]) : 3;
    const int startups = argc > 3 ? std::atoi(argv[3]) : 20;
    std::printf("real program %s (%s)\n", binary.c_str(), bench::machine().c_str());
    int failures = 0;

    // Start-up: each run is killed once the title's first text has arrived.
    std::vector<double> first_byte_ms, first_text_ms;
    for (int i = 0; i < startups; ++i) {
        bench::Pty pty = bench::open_pty(false);
        bench::Reader reader(pty.master);
        const auto t0 = bench::Steady::now();
        const pid_t pid = bench::spawn_program(pty, binary);
        const bool got_byte = reader.wait_for_bytes(1, t0 + 5s);
        const auto t1 = bench::Steady::now();
        const bool got_text = got_byte && reader.wait_for(kTitleText, t0 + 5s);
        const auto t2 = bench::Steady::now();
        ::kill(pid, SIGKILL);
        bench::wait_exit(pid, 5s);
        bench::close_pty(pty);
        if (!got_text) {
            std::printf("  FAILED: start-up %d showed no title\n", i);
            ++failures;
            continue;
        }
        first_byte_ms.push_back(bench::micros_between(t0, t1) / 1000.0);
        first_text_ms.push_back(bench::micros_between(t0, t2) / 1000.0);
    }
    std::printf("  %d start-ups (fork+exec to output on the pty)\n", startups);
    bench::figure("exec to first byte, p50", bench::percentile(first_byte_ms, 50), "ms");
    bench::figure("exec to first byte, max", bench::max_of(first_byte_ms), "ms");
    bench::figure("exec to first title text, p50", bench::percentile(first_text_ms, 50), "ms");
    bench::figure("exec to first title text, max", bench::max_of(first_text_ms), "ms");

    // Playthroughs: the first `playthroughs` on an xterm, then one on each other terminal.
    const std::vector<std::pair<std::string, bench::TerminalKind>> others = {
        {"Linux console", {"linux", ""}},
        {"GNU screen", {"screen", ""}},
        {"xterm, truecolor", {"xterm-256color", "truecolor"}},
    };
    for (int i = 0; i < playthroughs + static_cast<int>(others.size()); ++i) {
        const bool xterm = i < playthroughs;
        const bench::TerminalKind kind =
            xterm ? bench::TerminalKind{} : others[i - playthroughs].second;
        bench::Pty pty = bench::open_pty(true);
        bench::write_all(pty.master, kScript);  // typed ahead: waiting in the pty already
        bench::Reader reader(pty.master);
        const auto t0 = bench::Steady::now();
        const pid_t pid = bench::spawn_program(pty, binary, kind);
        long hwm_kb = 0;
        std::string tail;
        const auto deadline = t0 + 60s;
        while (!reader.eof() && bench::Steady::now() < deadline) {
            reader.read_some(5ms);
            // Only once the program has written: before exec the figure is the fork's.
            if (reader.total() > 0)
                if (auto kb = bench::vm_hwm_kb(pid)) hwm_kb = std::max(hwm_kb, *kb);
            // Keep only the end of the output: enough to see where the game stopped.
            if (reader.seen().size() > 65536) {
                const std::string all = reader.take();
                tail = all.substr(all.size() - 4096);
            }
        }
        const auto t1 = bench::Steady::now();
        tail += reader.take();
        const auto exit = bench::wait_exit(pid, 5s);
        bench::close_pty(pty);
        const bool at_signpost = tail.find(kSignpostOption) != std::string::npos;
        if (!exit || exit->status != 0 || !at_signpost) {
            std::printf(
                "  FAILED: playthrough %d did not end at the signpost (status %d); the "
                "output ended with:\n%s\n",
                i, exit ? exit->status : -1,
                bench::visible(tail.substr(tail.size() > 600 ? tail.size() - 600 : 0)).c_str());
            ++failures;
            continue;
        }
        const double bytes = static_cast<double>(reader.total());
        if (!xterm) {
            const std::string name =
                "bytes written, title to signpost, " + others[i - playthroughs].first;
            bench::figure(name, bytes, "bytes");
            continue;
        }
        std::printf("  playthrough %d: %.2f s, CPU %.3f s\n", i, bench::seconds_between(t0, t1),
                    exit->cpu_seconds);
        bench::figure("bytes written, title to signpost", bytes, "bytes", "< 5 KB (5120 bytes)",
                      bytes < 5120);
        const double maxrss_mb = static_cast<double>(exit->maxrss_kb) / 1024.0;
        bench::figure("peak RSS, wait4 ru_maxrss", maxrss_mb, "MB", "< 4 MB", maxrss_mb < 4.0);
        bench::figure("peak RSS, /proc VmHWM (sampled)", static_cast<double>(hwm_kb) / 1024.0, "MB",
                      "< 4 MB", static_cast<double>(hwm_kb) / 1024.0 < 4.0);
    }
    return failures == 0 ? 0 : 1;
}
