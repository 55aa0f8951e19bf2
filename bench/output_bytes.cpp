// Bytes written to the terminal for single operations, read off the master side of a pty:
// one echoed character at a command prompt (same colour, the cursor already behind the line),
// one Backspace, one line printed on the bottom row of a full screen followed by the new
// line that scrolls it up, and a clear of that full screen. The terminal is an xterm.
#include <cstdio>
#include <string>

#include "support.hpp"

namespace {

using namespace std::chrono_literals;

// Writes `keys` and returns everything the terminal got back until it went quiet.
std::string response(bench::Reader& reader, int master, std::string_view keys) {
    reader.take();
    bench::write_all(master, keys);
    reader.settle(150ms);
    return reader.take();
}

void show(const char* name, const std::string& bytes, std::size_t target) {
    std::printf("  %s: \"%s\"\n", name, bench::visible(bytes).c_str());
    const std::string t = target ? "<= " + std::to_string(target) + " bytes" : std::string();
    bench::figure(name, static_cast<double>(bytes.size()), "bytes", t,
                  target ? std::optional<bool>(bytes.size() <= target) : std::nullopt);
}

// A scene-like line of plain ASCII, so that every glyph is one byte.
constexpr std::string_view kLine = "Olet kotikadullasi. Kioski on auki, pankki myos.";

// Waits for a key without drawing anything, so that each step below is written on its own.
void step(console::Console& c) {
    c.wait_for_input();
    c.poll_key();
}

}  // namespace

int main() {
    std::printf("bytes written per operation (%s)\n", bench::machine().c_str());
    int failures = 0;

    {
        bench::Pty pty = bench::open_pty(false);
        const pid_t pid = bench::spawn_game(pty, [](console::Console& c) {
            c.clear_screen();
            for (;;) c.read_line("COMMAND [A,X]");
        });
        bench::Reader reader(pty.master);
        if (reader.wait_for("COMMAND [A,X]? ", 10s)) {
            reader.settle(200ms);
            show("echo of 'a' (1 glyph byte)", response(reader, pty.master, "a"), 1);
            show("echo of 'ä' (2 glyph bytes)", response(reader, pty.master, "\xc3\xa4"), 2);
            show("Backspace", response(reader, pty.master, "\x7f"), 0);
            show("Enter and the next prompt", response(reader, pty.master, "\r"), 0);
        } else {
            std::printf("  FAILED: no command prompt\n");
            ++failures;
        }
        bench::close_pty(pty);
        bench::wait_exit(pid, 5s);
    }

    {
        bench::Pty pty = bench::open_pty(false);
        const pid_t pid = bench::spawn_game(pty, [](console::Console& c) {
            c.set_color(3);
            c.clear_screen();
            // A full screen of scene text that has scrolled already, the cursor at (25, 1).
            for (int i = 1; i <= 30; ++i) {
                c.print_text("Rivi " + std::to_string(i) + ": Olet kotikadullasi.");
                c.print_newline();
            }
            step(c);
            c.print_text(kLine);
            step(c);
            c.print_newline();
            step(c);
            c.clear_screen();
            step(c);
        });
        bench::Reader reader(pty.master);
        reader.settle(300ms);
        const std::string name =
            "line of " + std::to_string(kLine.size()) + " characters printed on row 25";
        show(name.c_str(), response(reader, pty.master, "k"), 0);
        show("print_newline on row 25 (one scroll)", response(reader, pty.master, "k"), 0);
        show("clear_screen of a full screen", response(reader, pty.master, "k"), 0);
        bench::write_all(pty.master, "k");
        bench::close_pty(pty);
        bench::wait_exit(pid, 5s);
    }
    return failures == 0 ? 0 : 1;
}
