// The display over a pipe into the test emulator, with the terminal resized at any moment of a
// whole game between 80x25, 80x24 (one row short: the game plays on), smaller sizes (the
// notice) and larger ones: after every frame and every resize the terminal shows exactly what
// it should.
#include "terminal/terminal_display.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <random>
#include <string>

#include "console/console.hpp"
#include "engine/game_state.hpp"
#include "story/story.hpp"
#include "support/headless.hpp"
#include "terminal/emulator.hpp"
#include "walkthrough.hpp"

namespace terminal {
namespace {

using console::Frame;
using testing::Emulator;

class Pipe {
  public:
    Pipe() {
        EXPECT_EQ(::pipe(fds_.data()), 0);
        ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    }
    ~Pipe() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int write_end() const { return fds_[1]; }
    std::string drain() {
        std::string all;
        std::array<char, 65536> buffer;
        for (ssize_t n; (n = ::read(fds_[0], buffer.data(), buffer.size())) > 0;)
            all.append(buffer.data(), static_cast<std::size_t>(n));
        return all;
    }

  private:
    std::array<int, 2> fds_{};
};

// Between the console and the terminal display: now and then the terminal changes size (the
// emulator starts over with garbage, as a real one may reflow or lose what it showed) and the
// display is told, as on SIGWINCH; every time the emulator is checked.
class ResizingDisplay final : public console::Display {
  public:
    explicit ResizingDisplay(unsigned seed)
        : rng_(seed),
          display_(
              output_, [this] { return size_; }, [] { ADD_FAILURE() << "output lost"; }) {}

    // Resized now and then between a frame and its flush too, which shows the frame then.
    void present(const Frame& frame) override {
        if (rng_() % 25 == 0) resize();
        display_.present(frame);
        presented_ = frame;
        if (rng_() % 25 == 0) resize();
    }
    void flush() override {
        display_.flush();
        check(presented_, "frame " + std::to_string(frames_++));
    }

    int resizes() const { return resizes_; }
    int notices() const { return notices_; }

  private:
    void resize() {
        static constexpr TerminalSize kSizes[] = {{80, 25}, {80, 24}, {70, 20}, {100, 30},
                                                  {80, 23}, {90, 24}, {20, 5},  {81, 26}};
        size_ = kSizes[rng_() % std::size(kSizes)];
        term_ = Emulator(size_.columns, size_.rows, testing::Quirks{.scroll_sequences = false});
        term_.fill_garbage(rng_);
        display_.repaint();
        ++resizes_;
        check(display_.shown(),
              "resized to " + std::to_string(size_.columns) + "x" + std::to_string(size_.rows));
    }

    void check(const Frame& frame, const std::string& what) {
        if (::testing::Test::HasFailure()) return;
        term_.feed(pipe_.drain());
        // Where the shell's prompt would go: below what the terminal shows of the game.
        EXPECT_EQ(display_.lowest_row_on_terminal(), lowest_row_with_anything()) << what;
        if (picture_rows(size_) == 0) {
            ++notices_;
            const auto lines = size_notice_lines(size_);
            for (std::size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(term_.text(static_cast<int>(i) + 1), console::cp437_to_utf8(lines[i]))
                    << what;
            EXPECT_FALSE(term_.cursor_visible()) << what;
            return;
        }
        TerminalState unknown;  // the display's own is not to be seen: check the picture only
        unknown.cursor_visible = frame.cursor_visible;
        testing::expect_shows(term_, frame, unknown, Target{size_, {}, {}}, what);
        testing::expect_clear_outside(term_, picture_rows(size_), what);
        const auto [row, column] = display_.cursor_on_terminal();
        EXPECT_EQ(row, frame.cursor_row - first_shown_row(frame, picture_rows(size_)) + 1) << what;
        EXPECT_EQ(column, frame.cursor_column) << what;
    }

    // The lowest row of the emulator that shows a glyph or a background of colour, 0 if none.
    int lowest_row_with_anything() const {
        for (int row = term_.height(); row >= 1; --row)
            for (int column = 1; column <= term_.width(); ++column) {
                const Emulator::Cell& cell = term_.at(row, column);
                if (cell.glyph != U' ' ||
                    (cell.background != testing::kDefault && cell.background != 0))
                    return row;
            }
        return 0;
    }

    std::mt19937 rng_;
    Pipe pipe_;
    os::Output output_{pipe_.write_end()};
    TerminalSize size_{80, 25};
    Emulator term_{80, 25, testing::Quirks{.scroll_sequences = false}};
    TerminalDisplay display_;
    Frame presented_{};
    int frames_ = 0, resizes_ = 0, notices_ = 0;
};

// What the game draws between two waits goes out at the flush, all of it, in one piece: the
// cursor shown at the last frame's place, not hidden and shown around a small batch.
TEST(TerminalDisplay, FramesGoOutAtTheFlush) {
    Pipe pipe;
    os::Output output(pipe.write_end());
    TerminalDisplay display(
        output,
        [] {
            return TerminalSize{80, 25};
        },
        [] { ADD_FAILURE() << "output lost"; });
    Emulator term(80, 25);
    Frame frame;
    frame.cursor_visible = true;
    display.present(frame);
    display.flush();
    term.feed(pipe.drain());
    for (const std::string_view line : {"Olet kotikadullasi.", "A) Pihalle", "COMMAND [A,X]? "}) {
        for (std::size_t i = 0; i < line.size(); ++i)
            frame.cells[frame.cursor_row - 1][i] =
                console::Cell{static_cast<std::uint8_t>(line[i])};
        frame.cursor_column = static_cast<int>(line.size()) + 1;
        display.present(frame);
        EXPECT_EQ(pipe.drain(), "") << "before the flush: " << line;
        if (line.starts_with("COMMAND")) break;
        ++frame.cursor_row;
        frame.cursor_column = 1;
    }
    display.flush();
    const std::string batch = pipe.drain();
    EXPECT_EQ(batch.find("\x1b[?25"), std::string::npos) << batch;
    term.feed(batch);
    testing::expect_shows(term, frame, TerminalState{}, Target{{80, 25}, {}, {}}, "the batch");
    display.flush();
    EXPECT_EQ(pipe.drain(), "") << "a flush with nothing presented";
}

TEST(TerminalDisplay, ResizedAtAnyMomentOfAGameItRepaintsExactly) {
    const std::string script = "xy" + walkthrough::keys() + "A\r";
    int resizes = 0, notices = 0;
    for (unsigned seed = 1; seed <= 6 && !HasFailure(); ++seed) {
        ResizingDisplay display(seed);
        console::Keyboard keyboard;
        headless::VirtualEvents events;
        console::Console console(keyboard, events, display);
        engine::GameState state;
        engine::init_game_state(state);
        headless::type(keyboard, script);
        try {
            story::play(console, state);
        } catch (const console::ProgramEnd&) {
        }
        resizes += display.resizes();
        notices += display.notices();
    }
    EXPECT_GT(resizes, 100);
    EXPECT_GT(notices, 20);
}

}  // namespace
}  // namespace terminal
