// Keystroke-to-echo latency at a command prompt, through a pty, beside the kernel's own echo
// measured the same way in the same run: a pty slave in canonical mode with ECHO on, held open
// by a child that only reads. Each key is written to the master and timed until its whole echo
// has come back; the next key goes only after that. A letter and Backspace alternate, so the
// line never fills and the picture stays the same from pair to pair.
//
// A third side shows the floor for any echo done in user space: one thread in raw mode that
// writes back each byte it reads ("\b \b" for Backspace), with no decoding or drawing.
//
//   bench_echo_latency [keys per side]     (default 2000)
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kLetter = "a";
constexpr std::string_view kBackspace = "\x7f";  // what a terminal's Backspace key sends

struct Side {
    explicit Side(const char* n) : name(n) {}

    const char* name;
    bench::Pty pty;
    pid_t pid = -1;
    bench::Reader reader{-1};
    std::string letter_echo;  // learnt once: what one letter brings back
    std::string erase_echo;   // and one Backspace
    std::vector<double> letter_us, erase_us;
    int mismatches = 0;

    std::string learn(std::string_view key) {
        reader.take();
        bench::write_all(pty.master, key);
        reader.settle(100ms);
        return reader.take();
    }

    // One timed key; false when its echo did not come.
    bool timed(std::string_view key, const std::string& expected, std::vector<double>& out) {
        const auto t0 = bench::Steady::now();
        bench::write_all(pty.master, key);
        if (!reader.wait_for_bytes(expected.size(), t0 + 2s)) return false;
        const auto t1 = bench::Steady::now();
        if (reader.take() != expected) {
            // Something else came along; resynchronise and do not count this key.
            ++mismatches;
            reader.settle(50ms);
            reader.take();
            return true;
        }
        out.push_back(bench::micros_between(t0, t1));
        return true;
    }
};

int relay(int slave) {
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    t.c_oflag |= OPOST | ONLCR;  // output as the game finds it
    ::tcsetattr(slave, TCSANOW, &t);
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(slave, buffer, sizeof buffer);
        if (n <= 0) return 0;
        std::string out;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == 0x7f)
                out += "\b \b";
            else
                out += buffer[i];
        }
        bench::write_all(slave, out);
    }
}

std::vector<double> all_of(const Side& s) {
    std::vector<double> all = s.letter_us;
    all.insert(all.end(), s.erase_us.begin(), s.erase_us.end());
    return all;
}

void report(const Side& s) {
    const std::vector<double> all = all_of(s);
    std::printf(
        "  %s: letter echo %zu bytes \"%s\", Backspace echo %zu bytes \"%s\", %zu keys, "
        "%d resynchronised\n",
        s.name, s.letter_echo.size(), bench::visible(s.letter_echo).c_str(), s.erase_echo.size(),
        bench::visible(s.erase_echo).c_str(), all.size(), s.mismatches);
    const std::string n = s.name;
    bench::figure(n + " echo p50", bench::percentile(all, 50), "us");
    bench::figure(n + " echo p99", bench::percentile(all, 99), "us");
    bench::figure(n + " echo max", bench::max_of(all), "us");
    bench::figure(n + " echo p50, letters only", bench::percentile(s.letter_us, 50), "us");
    bench::figure(n + " echo p50, Backspace only", bench::percentile(s.erase_us, 50), "us");
}

}  // namespace

int main(int argc, char** argv) {
    const int keys = argc > 1 ? std::atoi(argv[1]) : 2000;
    std::printf("keystroke-to-echo latency, %d keys per side (%s)\n", keys,
                bench::machine().c_str());

    Side game("game");
    Side kernel("kernel tty");
    Side user_space("raw relay");
    game.pty = bench::open_pty(false);
    kernel.pty = bench::open_pty(false);  // default: canonical, ECHO, ECHOE
    user_space.pty = bench::open_pty(false);
    game.pid = bench::spawn_game(game.pty, [](console::Console& c) {
        for (;;) c.read_line("COMMAND [A,X]");
    });
    kernel.pid = bench::spawn_reader(kernel.pty);
    user_space.pid = bench::spawn_child(user_space.pty, relay);
    std::vector<Side*> sides = {&game, &kernel, &user_space};
    for (Side* s : sides) s->reader = bench::Reader(s->pty.master);

    if (!game.reader.wait_for("COMMAND [A,X]? ", 10s)) {
        std::printf("  FAILED: no command prompt on the game's pty\n");
        return 1;
    }
    for (Side* s : sides) s->reader.settle(200ms);
    for (Side* s : sides) {
        s->letter_echo = s->learn(kLetter);
        s->erase_echo = s->learn(kBackspace);
        if (s->letter_echo.empty() || s->erase_echo.empty()) {
            std::printf("  FAILED: %s gave no echo\n", s->name);
            return 1;
        }
    }

    const int warm_up = 100;
    for (int i = 0; i < keys / 2 + warm_up; ++i) {
        // Rotate which side goes first, so none always follows another's wake-ups.
        for (std::size_t j = 0; j < sides.size(); ++j) {
            Side* s = sides[(j + static_cast<std::size_t>(i)) % sides.size()];
            if (!s->timed(kLetter, s->letter_echo, s->letter_us) ||
                !s->timed(kBackspace, s->erase_echo, s->erase_us)) {
                std::printf("  FAILED: %s stopped echoing after %d pairs\n", s->name, i);
                return 1;
            }
            if (i + 1 == warm_up) {
                s->letter_us.clear();
                s->erase_us.clear();
            }
        }
    }

    for (Side* s : sides) report(*s);
    const std::vector<double> g = all_of(game), k = all_of(kernel);
    const double r50 = bench::percentile(g, 50) / bench::percentile(k, 50);
    const double r99 = bench::percentile(g, 99) / bench::percentile(k, 99);
    bench::figure("echo p50, game / kernel", r50, "x", "<= 2", r50 <= 2.0);
    bench::figure("echo p99, game / kernel", r99, "x", "<= 2", r99 <= 2.0);
    const std::vector<double> f = all_of(user_space);
    bench::figure("echo p50, raw relay / kernel",
                  bench::percentile(f, 50) / bench::percentile(k, 50), "x");

    for (Side* s : sides) {
        bench::close_pty(s->pty);  // the hang-up ends every child
        bench::wait_exit(s->pid, 5s);
    }
    return 0;
}
