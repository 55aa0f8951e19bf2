#include "terminal/terminal_display.hpp"

#include <algorithm>
#include <utility>

#include "terminal/sequences.hpp"

namespace terminal {

TerminalDisplay::TerminalDisplay(posix::Output& output, std::function<TerminalSize()> query_size,
                                 std::function<void()> lost, Capabilities capabilities,
                                 posix::Charset charset)
    : output_(output),
      query_size_(std::move(query_size)),
      lost_(std::move(lost)),
      target_{query_size_(), capabilities, std::move(charset)} {}

void TerminalDisplay::present(const Frame& frame) {
    paint(frame);
}

void TerminalDisplay::repaint() {
    target_.size = query_size_();
    full_ = true;
    notice_shown_ = false;
    paint(shown_);
}

std::pair<int, int> TerminalDisplay::cursor_on_terminal() const {
    const int rows = picture_rows(target_.size);
    const int top = rows > 0 ? first_shown_row(shown_, rows) : 1;
    return {std::clamp(shown_.cursor_row - top + 1, 1, std::max(target_.size.rows, 1)),
            std::clamp(shown_.cursor_column, 1, console::kColumns)};
}

int TerminalDisplay::lowest_row_on_terminal() const {
    const int rows = picture_rows(target_.size);
    if (rows == 0) return static_cast<int>(size_notice_lines(target_.size).size());
    return std::max(lowest_drawn_row(shown_) - first_shown_row(shown_, rows) + 1, 0);
}

void TerminalDisplay::paint(const Frame& frame) {
    if (output_.dead()) {
        // Gone before this frame, perhaps from the very first byte the session wrote.
        shown_ = frame;
        report_lost();
        return;
    }
    if (too_small()) {
        if (!notice_shown_) output_.queue(size_notice(target_.size, target_.charset));
        notice_shown_ = true;
        full_ = true;
    } else if (full_) {
        output_.queue(kModesSet);
        state_ = TerminalState{};
        state_.cursor_visible = false;
        output_.queue(render_full(frame, state_, target_));
        full_ = false;
    } else {
        output_.queue(render(shown_, frame, state_, target_));
    }
    shown_ = frame;
    if (!output_.flush()) report_lost();
}

void TerminalDisplay::report_lost() {
    if (std::exchange(lost_reported_, true)) return;
    lost_();
}

}  // namespace terminal
