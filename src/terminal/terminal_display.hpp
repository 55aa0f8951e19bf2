// The game's frames on the terminal: each frame rendered by difference from the one before, and
// what the game drew between two of the console's waits written in one write() at the
// console's flush. While the terminal is smaller than the picture it shows the size notice
// instead; a resize or a stop repaints in full.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "console/front_end.hpp"
#include "posix/output.hpp"
#include "terminal/render.hpp"
#include "terminal/size_notice.hpp"

namespace terminal {

class TerminalDisplay final : public console::Display {
  public:
    // `lost` is called once when the terminal stops taking output.
    TerminalDisplay(os::Output& output, std::function<TerminalSize()> query_size,
                    std::function<void()> lost, Capabilities capabilities = {},
                    os::Charset charset = {});

    // Renders the frame's changes; they go out at the next flush().
    void present(const Frame& frame) override;
    void flush() override;
    // The terminal's size or contents may have changed (a resize, a stop): looks the size up
    // again and shows the last frame presented in full, or the notice.
    void repaint();

    // What a line feed does on the way out, once the session has set the terminal's modes.
    void set_line_feed(LineFeedEffect line_feed) { target_.line_feed = line_feed; }
    // The run's language, which the size notice speaks first (null: the default).
    void set_language(const story::Language* language) { language_ = language; }

    TerminalSize size() const { return target_.size; }
    bool too_small() const { return picture_rows(target_.size) == 0; }
    // The frame last presented: what the terminal shows once flushed, unless the notice hides
    // it.
    const Frame& shown() const { return shown_; }
    // Where that frame's cursor is on the terminal (row, column), which on 24 rows may be a
    // row above the game's own.
    std::pair<int, int> cursor_on_terminal() const;
    // The lowest row of the terminal that shows something of the game (that frame's lowest row
    // drawn on, or the notice's last line), 0 when none does: the shell's prompt goes below it.
    int lowest_row_on_terminal() const;

  private:
    void report_lost();

    os::Output& output_;
    std::function<TerminalSize()> query_size_;
    std::function<void()> lost_;
    Target target_;
    const story::Language* language_ = nullptr;
    bool full_ = true;  // the next paint is a full one
    bool notice_shown_ = false;
    bool lost_reported_ = false;
    Frame shown_{};
    Frame drawn_{};          // the frame the batch draws, or the last one written, cursor hidden
    std::string batch_;      // the changes of the frames presented since the last flush
    bool pending_ = false;   // a frame was presented since
    TerminalState state_{};  // after the batch, but for the cursor's visibility: as written
};

}  // namespace terminal
