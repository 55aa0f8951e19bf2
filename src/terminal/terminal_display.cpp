#include "terminal/terminal_display.hpp"

#include <algorithm>
#include <utility>

#include "terminal/sequences.hpp"

namespace terminal {

TerminalDisplay::TerminalDisplay(os::Output& output, std::function<TerminalSize()> query_size,
                                 std::function<void()> lost, Capabilities capabilities,
                                 os::Charset charset)
    : output_(output),
      query_size_(std::move(query_size)),
      lost_(std::move(lost)),
      target_{query_size_(), capabilities, std::move(charset)} {}

namespace {

Frame without_cursor(const Frame& frame) {
    Frame f = frame;
    f.cursor_visible = false;
    return f;
}

// What a batch may hold before it goes out without waiting for the flush, so that a game that
// draws for long without waiting holds no more than this.
constexpr std::size_t kMostHeld = 64 * 1024;

}  // namespace

// Each frame's changes go into the batch as they come, drawn as if the cursor were hidden: the
// cursor is placed, and shown or hidden, once, at the flush.
void TerminalDisplay::present(const Frame& frame) {
    shown_ = frame;
    pending_ = true;
    if (output_.dead() || too_small() || full_) return;  // drawn whole at the flush
    TerminalState state = state_;
    state.cursor_visible = false;
    Frame next = without_cursor(frame);
    batch_ += render(drawn_, next, state, target_);
    state.cursor_visible = state_.cursor_visible;
    state_ = state;
    drawn_ = next;
    if (batch_.size() > kMostHeld) flush();
}

// One write: the batch, the cursor placed after it. A batch that a terminal may show in parts
// is drawn with a shown cursor hidden, so that it does not flit across the screen.
void TerminalDisplay::flush() {
    if (!std::exchange(pending_, false)) return;
    if (output_.dead()) {
        // Gone before this frame, perhaps from the very first byte the session wrote.
        batch_.clear();
        report_lost();
        return;
    }
    if (too_small()) {
        if (!notice_shown_) output_.queue(size_notice(target_.size, target_.charset, language_));
        notice_shown_ = true;
        full_ = true;
        batch_.clear();
    } else if (full_) {
        batch_.clear();
        output_.queue(kModesSet);
        state_ = TerminalState{};
        state_.cursor_visible = false;
        output_.queue(render_full(shown_, state_, target_));
        full_ = false;
    } else {
        TerminalState state = state_;
        std::string cursor = render(without_cursor(shown_), shown_, state, target_);
        if (state_.cursor_visible && !batch_.empty() &&
            batch_.size() + cursor.size() > kShownAtOnce) {
            output_.queue(kHideCursor);
            state = state_;
            state.cursor_visible = false;
            cursor = render(without_cursor(shown_), shown_, state, target_);
        }
        output_.queue(batch_);
        output_.queue(cursor);
        batch_.clear();
        state_ = state;
    }
    drawn_ = without_cursor(shown_);
    if (!output_.flush()) report_lost();
}

void TerminalDisplay::repaint() {
    target_.size = query_size_();
    full_ = true;
    notice_shown_ = false;
    pending_ = true;
    flush();
}

std::pair<int, int> TerminalDisplay::cursor_on_terminal() const {
    // Picture row to terminal row: with row 3 shown at the top, cursor row 10 gives 8. The inner
    // max keeps clamp's upper bound from falling below 1.
    const int rows = picture_rows(target_.size);
    const int top = rows > 0 ? first_shown_row(shown_, rows) : 1;
    return {std::clamp(shown_.cursor_row - top + 1, 1, std::max(target_.size.rows, 1)),
            std::clamp(shown_.cursor_column, 1, console::kColumns)};
}

int TerminalDisplay::lowest_row_on_terminal() const {
    const int rows = picture_rows(target_.size);
    if (rows == 0) return static_cast<int>(size_notice_lines(target_.size, language_).size());
    return std::max(lowest_drawn_row(shown_) - first_shown_row(shown_, rows) + 1, 0);
}

// The flag is set before the call, so lost_ runs once even if it leads back here.
void TerminalDisplay::report_lost() {
    if (std::exchange(lost_reported_, true)) return;
    lost_();
}

}  // namespace terminal
