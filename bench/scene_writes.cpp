// The real program on a pty: how many write() calls a scene takes when the player types ahead.
// At the first command prompt, 200 command lines are typed at once: A and Enter, which goes
// from home to the yard, and from there to the garage and back, each on a cleared screen. The
// write calls of the program (syscw of /proc/PID/io: every call that writes, the terminal's
// output among them) are counted from before them until the output has been quiet for 300 ms,
// the last scene drawn, and divided by the scenes.
//
//   bench_scene_writes [path to harkimus] [lines]   (default the built one, 200)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kFirstPrompt = "COMMAND [A,X]? ";

std::optional<long> write_calls(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return std::nullopt;
}

std::size_t count(const std::string& text, std::string_view needle) {
    std::size_t n = 0;
    for (std::size_t i = 0; (i = text.find(needle, i)) != std::string::npos; i += needle.size())
        ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : HARKIMUS_BINARY;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 200;
    std::printf("write calls a scene, %d lines typed ahead (%s)\n", lines,
                bench::machine().c_str());
    bench::Pty pty = bench::open_pty(true);
    bench::Reader reader(pty.master);
    const pid_t pid = bench::spawn_program(pty, binary);
    int failures = 0;
    const auto deadline = bench::Steady::now() + 20s;
    bool ready = true;
    // A key in each of the title's pauses, then the first command prompt.
    for (auto [text, key] : {std::pair{"VIRPAKKOSTUDIOTEHDAS", " "}, std::pair{"1998", " "},
                             std::pair{"PRESENTS", " "}}) {
        ready = ready && reader.wait_for(text, deadline);
        if (ready) bench::write_all(pty.master, key);
    }
    ready = ready && reader.wait_for(kFirstPrompt, deadline);
    reader.settle(200ms);
    const auto before = write_calls(pid);
    if (ready && before) {
        reader.take();
        std::string keys;
        for (int i = 0; i < lines; ++i) keys += "A\r";
        bench::write_all(pty.master, keys);
        reader.settle(300ms);
        const std::string seen = reader.take();
        const std::size_t prompts = count(seen, "COMMAND [");
        const auto after = write_calls(pid);
        if (prompts > 0 && after) {
            const double per_scene = static_cast<double>(*after - *before) / lines;
            std::printf("  %ld write calls for %d scenes\n", *after - *before, lines);
            bench::figure("write calls a scene, typed ahead", per_scene, "", "<= 4",
                          per_scene <= 4);
        } else {
            std::printf("  FAILED: no prompt came\n");
            ++failures;
        }
    } else {
        std::printf("  FAILED: no first command prompt\n");
        ++failures;
    }
    ::kill(pid, SIGKILL);
    bench::wait_exit(pid, 5s);
    bench::close_pty(pty);
    return failures == 0 ? 0 : 1;
}
