// The floor for the bytes of a playthrough: a greedy model of the fewest bytes that draw the
// same frames as the game (title to signpost, the path bench_playthrough types), with the
// cursor where the player sees it at each wait, on an 80x25 xterm in 16 colours through a pty with
// ONLCR (a line feed arrives as two bytes). It is a model, not a renderer: it counts bytes and
// writes none, so it may choose freely where a renderer must stay correct on every terminal.
// Allowed: erasing the display (ED), a line's end (EL) and characters (ECH), the terminal's own
// scroll (line feeds on the last row), REP for runs of one ASCII glyph, the shortest move of CUP,
// CUF, CR, BS and line feeds, SGR for just what changes, and DECTCEM only where the cursor's
// visibility changes from one wait to the next. Glyphs are UTF-8 (code page 437 beyond ASCII).
//
// Beside it, in the same run, the real program on a pty on the same path, typed ahead as in
// bench_playthrough: its bytes on xterm-256color, where it uses REP, against the floor with REP,
// and on rxvt-unicode-256color (erases in colour, REP not known) against the floor without it,
// where no REP may be sent at all.
//
//   bench_floor_bytes [path to harkimus]
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "fixture.hpp"
#include "support.hpp"
#include "walkthrough.hpp"

namespace {

using console::Cell;
using console::Colour;
using console::Frame;
using console::kColumns;
using console::kRows;

const std::string kScript = "\r\r" + walkthrough::keys() + "A\r";

// Every frame the game draws, and which of them the player sees at one of the console's
// flushes (before every wait, look for a key, and the end): the cursor matters only there, the
// rest go out in the same write as the one they lead to.
struct Drawn {
    Frame frame;
    bool at_wait = false;
};

class FrameRecorder {
  public:
    void present(const Frame& frame) {
        if (frames_.empty() || !same(frames_.back().frame, frame)) frames_.push_back({frame});
    }
    void flush() {
        if (!frames_.empty()) frames_.back().at_wait = true;
    }
    const std::vector<Drawn>& frames() const { return frames_; }

  private:
    static bool same(const Frame& a, const Frame& b) {
        return a.cells == b.cells && a.cursor_row == b.cursor_row &&
               a.cursor_column == b.cursor_column && a.cursor_visible == b.cursor_visible &&
               a.scroll_count == b.scroll_count;
    }
    std::vector<Drawn> frames_;
};

bool blank(const Cell& c) {
    return c.ch == 0 || c.ch == ' ';
}
bool looks_same(const Cell& a, const Cell& b) {
    if (blank(a) || blank(b))
        return blank(a) && blank(b) && a.colour.background == b.colour.background;
    return a == b;
}
int digits(int n) {
    return n < 10 ? 1 : n < 100 ? 2 : 3;
}
// CSI n <final>, n left out when 1.
int csi(int n) {
    return 3 + (n == 1 ? 0 : digits(n));
}
int glyph_bytes(std::uint8_t ch) {
    const char32_t g = console::kCp437Glyphs[ch];
    return g < 0x80 ? 1 : g < 0x800 ? 2 : 3;
}

constexpr Cell kUnknown{' ', Colour{7, 0xFF, false}};  // matches no cell of a frame

struct Model {
    bool rep = true;
    std::array<std::array<Cell, kColumns>, kRows> shown{};
    int row = 0, column = 0;  // 1-based; 0: unknown
    bool colour_known = false;
    Colour colour{};

    int sgr(Colour c) {
        if (colour_known && colour == c) return 0;
        int params = 0, count = 0;
        if (!colour_known || colour.foreground != c.foreground) params += 2, ++count;
        if (!colour_known || colour.background != c.background) params += 2, ++count;
        if (!colour_known ? c.blink : colour.blink != c.blink) params += c.blink ? 1 : 2, ++count;
        colour = c;
        colour_known = true;
        return 3 + params + std::max(count - 1, 0);
    }
    int move(int r, int c) const {
        if (row == r && column == c) return 0;
        int best = 4 + digits(r) + digits(c);  // CUP r;c
        if (r == 1 && c == 1) best = 3;
        if (row == r && column > kColumns) {
            best = std::min(best, c == 1 ? 1 : 1 + csi(c - 1));
        } else if (row == r) {
            if (c == 1)
                best = 1;
            else if (c == column - 1)
                best = 1;
            else if (column && c > column)
                best = std::min(best, csi(c - column));
            best = std::min(best, 1 + csi(c - 1));
        } else if (row && r > row && r - row <= 3) {
            best = std::min(best, 2 * (r - row) + (c == 1 ? 0 : csi(c - 1)));
        }
        return best;
    }
    // Draws `next` over what is shown, cell run by cell run; the bytes it takes.
    int paint(const Frame& next) {
        int bytes = 0;
        for (int r = 1; r <= kRows; ++r) bytes += paint_row(r, next.cells[r - 1]);
        return bytes;
    }
    // Draws `want` on row r.
    int paint_row(int r, const console::Row& want) {
        int bytes = 0;
        auto& had = shown[r - 1];
        {
            for (int c = 1; c <= kColumns; ++c) {
                if (looks_same(had[c - 1], want[c - 1])) continue;
                // How far a run of one glyph (or of blanks) of this colour goes, and the last
                // cell of it that needs drawing.
                const Cell& first = want[c - 1];
                int end = c, last = c;
                while (end < kColumns &&
                       (blank(first) ? blank(want[end]) &&
                                           want[end].colour.background == first.colour.background
                                     : want[end] == first)) {
                    ++end;
                    if (!looks_same(had[end - 1], want[end - 1])) last = end;
                }
                const int n = last - c + 1;
                int run = n * glyph_bytes(first.ch);
                if (blank(first))
                    run = std::min(run, end == kColumns ? 3 : csi(n));
                else if (rep && glyph_bytes(first.ch) == 1 && n > 1)
                    run = std::min(run, 1 + csi(n - 1));
                // Reaching the run: a move, or the glyphs between rewritten where shorter.
                int reach = move(r, c);
                if (row == r && column && column < c && c - column < reach) {
                    bool fits = true;
                    for (int k = column; k < c && fits; ++k)
                        fits =
                            glyph_bytes(want[k - 1].ch) == 1 && colour_known &&
                            (blank(want[k - 1]) ? want[k - 1].colour.background == colour.background
                                                : want[k - 1].colour == colour);
                    if (fits) reach = c - column;
                }
                bytes +=
                    reach +
                    sgr(blank(first) && colour_known && colour.background == first.colour.background
                            ? colour
                            : first.colour) +
                    run;
                const int to = blank(first) && end == kColumns ? kColumns : last;
                for (int k = c; k <= to; ++k) had[k - 1] = want[k - 1];
                row = r;
                column = to + 1;  // 81: past the last column, the wrap pending
                c = to;
            }
        }
        return bytes;
    }
};

// The fewest bytes from `from` (what the terminal shows) to `next`, the cursor placed where the
// player sees it (`at_wait`); `from` becomes the terminal after it.
int transition(Model& from, const Frame& previous, const Frame& next, bool at_wait) {
    std::vector<Model> options;
    std::vector<int> costs;
    const bool place = at_wait && next.cursor_visible;
    auto consider = [&](Model m, int before) {
        costs.push_back(before + m.paint(next));
        if (place) costs.back() += m.move(next.cursor_row, next.cursor_column);
        m.row = place ? next.cursor_row : m.row;
        m.column = place ? next.cursor_column : m.column;
        options.push_back(m);
    };
    consider(from, 0);
    const auto scrolls = static_cast<int>(next.scroll_count - previous.scroll_count);
    if (scrolls > 0 && scrolls < kRows) {
        // Line feeds on the last row, each new row written as it comes in.
        Model m = from;
        int before = m.move(kRows, 1);
        m.row = kRows;
        m.column = 1;
        const Colour blank_colour = next.cells[kRows - 1][kColumns - 1].colour;
        for (int i = 1; i <= scrolls; ++i) {
            if (!m.colour_known || m.colour.background != blank_colour.background)
                before += m.sgr(blank_colour);
            before += 2 + (m.column > kColumns ? 1 : 0);  // LF (CR LF); a CR first past the end
            std::rotate(m.shown.begin(), m.shown.begin() + 1, m.shown.end());
            m.shown.back().fill(Cell{' ', m.colour});
            m.row = kRows;
            m.column = 1;
            before += m.paint_row(kRows, next.cells[kRows - 1 - scrolls + i]);
        }
        consider(m, before);
    }
    {
        Model m = from;
        // The display erased in the commonest blank background of the next frame.
        std::array<int, 8> count{};
        for (const auto& row : next.cells)
            for (const Cell& c : row)
                if (blank(c)) ++count[c.colour.background & 7];
        const auto bg =
            static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
        Colour c = m.colour_known ? m.colour : Colour{7, bg, false};
        c.background = bg;
        const int before = m.sgr(c) + 4;
        for (auto& row : m.shown) row.fill(Cell{' ', c});
        consider(m, before);
    }
    const auto best = std::min_element(costs.begin(), costs.end()) - costs.begin();
    from = options[static_cast<std::size_t>(best)];
    return costs[static_cast<std::size_t>(best)];
}

// The bytes the real program writes on the path, typed ahead, on the terminal named; -1 when it
// did not end at the signpost. `rep_sequences` counts the REPs among them.
long program_bytes(const std::string& binary, const std::string& term, int& rep_sequences) {
    using namespace std::chrono_literals;
    bench::Pty pty = bench::open_pty(true);
    bench::write_all(pty.master, kScript);
    bench::Reader reader(pty.master);
    const pid_t pid = bench::spawn_program(pty, binary, bench::TerminalKind{term, ""});
    const auto deadline = bench::Steady::now() + 60s;
    while (!reader.eof() && bench::Steady::now() < deadline) reader.read_some(5ms);
    const std::string all = reader.take();
    const auto exit = bench::wait_exit(pid, 5s);
    bench::close_pty(pty);
    rep_sequences = 0;
    for (std::size_t i = 0; (i = all.find("\x1b[", i)) != std::string::npos; ++i) {
        std::size_t j = i + 2;
        while (j < all.size() && all[j] >= '0' && all[j] <= '9') ++j;
        if (j < all.size() && all[j] == 'b') ++rep_sequences;
    }
    if (!exit || exit->status != 0 || all.find("Vasemmalle") == std::string::npos) return -1;
    return static_cast<long>(all.size());
}

int floor_of(const std::vector<Drawn>& frames, bool rep) {
    Model model;
    model.rep = rep;
    for (auto& row : model.shown) row.fill(kUnknown);
    Frame unknown{};
    int bytes = 0;
    const Frame* previous = &unknown;
    bool visible = false;  // the session hides the cursor first
    for (const Drawn& drawn : frames) {
        bytes += transition(model, *previous, drawn.frame, drawn.at_wait);
        previous = &drawn.frame;
        // DECTCEM where the cursor shows or goes from one wait to the next.
        constexpr int kDectcem = 6;
        if (drawn.at_wait && drawn.frame.cursor_visible != visible) {
            bytes += kDectcem;
            visible = drawn.frame.cursor_visible;
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : HARKIMUS_BINARY;
    FrameRecorder recorder;
    fixture::Game game;
    game.display.on_present = [&](const Frame& frame) { recorder.present(frame); };
    game.display.on_flush = [&] { recorder.flush(); };
    game.play(kScript);
    const std::vector<Drawn>& frames = recorder.frames();
    const auto waits =
        std::count_if(frames.begin(), frames.end(), [](const Drawn& d) { return d.at_wait; });

    const int with_rep = floor_of(frames, true), without_rep = floor_of(frames, false);
    std::printf("floor model, title to signpost, 80x25 (%s): %zu frames, %td of them at waits\n",
                bench::machine().c_str(), frames.size(), waits);
    bench::figure("floor with REP", with_rep, "bytes");
    bench::figure("floor without REP", without_rep, "bytes");
    int failures = 0;
    struct Run {
        const char* term;
        int floor;
        bool rep;
    } runs[] = {{"xterm-256color", with_rep, true}, {"rxvt-unicode-256color", without_rep, false}};
    for (const Run& run : runs) {
        int reps = 0;
        const long bytes = program_bytes(binary, run.term, reps);
        if (bytes < 0) {
            std::printf("  FAILED: the program on %s did not end at the signpost\n", run.term);
            ++failures;
            continue;
        }
        const double ratio = static_cast<double>(bytes) / run.floor;
        bench::figure(std::string("the game on ") + run.term, static_cast<double>(bytes), "bytes");
        bench::figure(std::string("  against its floor") + (run.rep ? " with REP" : " without REP"),
                      ratio, "x", "<= 1.10x", ratio <= 1.10);
        bench::figure("  REP sequences", reps, "", run.rep ? "" : "0",
                      run.rep ? std::nullopt : std::optional<bool>(reps == 0));
    }
    return failures == 0 ? 0 : 1;
}
