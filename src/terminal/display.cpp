/*
 * Brings the terminal from the last frame to the next, drawing in full only when the old picture
 * cannot be built on. Each paint keeps its frame in shown_, even while a size notice stands in its
 * place, so a repaint after a resize has the latest one to draw. A dead output or a failed flush
 * leads to a single call of the lost callback.
 */
#include "terminal/display.hpp"

#include <utility>

#include "terminal/sequences.hpp"

namespace terminal {

// The size is asked through the member because the parameter has been moved from, so query_size_
// must be declared before size_.
TerminalDisplay::TerminalDisplay(TerminalOutput& output, std::function<TerminalSize()> query_size,
                                 std::function<void()> lost)
    : output_(output),
      query_size_(std::move(query_size)),
      lost_(std::move(lost)),
      size_(query_size_()) {}

bool TerminalDisplay::too_small() const {
    return size_.columns < console::kColumns || size_.rows < console::kRows;
}

void TerminalDisplay::present(const Frame& frame) {
    paint(frame);
}

void TerminalDisplay::repaint() {
    size_ = query_size_();
    full_ = true;
    notice_shown_ = false;
    paint(shown_);
}

void TerminalDisplay::paint(const Frame& frame) {
    if (output_.dead()) {
        // Gone before this frame, perhaps from the very first byte the session wrote.
        shown_ = frame;
        report_lost();
        return;
    }
    if (too_small()) {
        if (!notice_shown_) output_.queue(size_notice(size_));
        notice_shown_ = true;
        // The screen no longer holds shown_, so the next frame that fits must be drawn whole.
        full_ = true;
    } else if (full_) {
        output_.queue(kModesSet);
        state_ = TerminalState{};
        state_.cursor_visible = false;
        output_.queue(render_full(frame, state_));
        full_ = false;
    } else {
        output_.queue(render(shown_, frame, state_));
    }
    shown_ = frame;
    if (!output_.flush()) report_lost();
}

void TerminalDisplay::report_lost() {
    if (std::exchange(lost_reported_, true)) return;
    lost_();
}

}  // namespace terminal
