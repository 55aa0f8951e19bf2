#include "plain/line_input.hpp"

#include <algorithm>

#include "console/line_editor.hpp"
#include "console/pc_keyboard.hpp"

namespace plain {

namespace {
constexpr char kLf = '\n', kCr = '\r';
using console::control::kEnter, console::control::kEsc;
}  // namespace

void LineSplitter::feed(std::string_view bytes) {
    for (char b : bytes) {
        const bool was_cr = after_cr_;
        after_cr_ = b == kCr;
        if (b == kLf && was_cr) continue;  // the second half of CR LF
        if (b == kLf || b == kCr) {
            end_line();
            continue;
        }
        current_begun_ = true;
        if (current_.size() < kMaxLineBytes) current_.push_back(b);
    }
}

void LineSplitter::finish() {
    if (current_begun_) end_line();
    after_cr_ = false;
}

void LineSplitter::end_line() {
    lines_.push_back(std::move(current_));
    current_.clear();
    current_begun_ = false;
    ++completed_;
}

std::string LineSplitter::take() {
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

std::string line_text(std::string_view line) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
    auto printable = [](unsigned char c) { return c >= 0x20 && c < 0x7f; };
    std::string text;
    std::size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = at(i++);
        if (c != kEsc) {
            if (console::pc_keyboard::TextKeys::kept(c)) text.push_back(static_cast<char>(c));
            continue;
        }
        // ESC [ and ESC O begin a sequence: parameter and intermediate bytes (0x20-0x3F), then
        // one final byte (0x40-0x7E). ESC and any other printable byte are a sequence of two.
        // Any other byte cuts the sequence short and is read on its own, so that no text is lost
        // behind a stray ESC.
        if (i < line.size() && (at(i) == '[' || at(i) == 'O')) {
            ++i;
            while (i < line.size() && at(i) >= 0x20 && at(i) <= 0x3f) ++i;
            if (i < line.size() && at(i) >= 0x40 && at(i) <= 0x7e) ++i;
        } else if (i < line.size() && printable(at(i))) {
            ++i;
        }
    }
    return text;
}

std::vector<console::InputEvent> line_keys(std::string_view cp437) {
    std::vector<console::InputEvent> keys;
    const std::size_t n = std::min(cp437.size(), console::LineEditor::kMaxLength);
    keys.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        // The glyphs that share their byte with Backspace, Enter and Esc (◘ ♪ ←) cannot be
        // typed: they stand for a character the code page cannot give as a key.
        const auto c = console::pc_keyboard::typable(static_cast<std::uint8_t>(cp437[i]));
        keys.push_back(console::InputEvent::character(c));
    }
    keys.push_back(console::InputEvent::character(kEnter));
    return keys;
}

void InputLines::finish() {
    lines_.finish();
    finished_ = true;
}

bool InputLines::give(console::Keyboard& keyboard, console::Awaited what) {
    using console::Awaited;
    switch (what) {
        case Awaited::line:
        case Awaited::key:
            break;
        case Awaited::press:
            // A line typed during a pause ends it, and stays for whatever reads next.
            if (lines_.completed() <= lines_before_pause_) return false;
            keyboard.press();
            return true;
        case Awaited::pause_begins:
        case Awaited::break_check:
            return false;  // only looks: nothing is taken
    }
    if (!lines_.has_line()) return false;
    std::string text = charset_.decode(line_text(lines_.take()));
    if (what == Awaited::line) {
        for (const console::InputEvent& key : line_keys(text)) keyboard.deliver(key);
    } else {
        if (text.size() > console::LineEditor::kMaxLength)
            text.resize(console::LineEditor::kMaxLength);
        key_wait_line_(text);
        keyboard.push(console::KeyEvent::character(kEnter));
    }
    return true;
}

bool InputLines::wants_input(console::Awaited what) const {
    if (finished_) return false;
    // A wait that takes a line needs only the next one; in a pause, lines are read ahead for the
    // waits after it, and one typed during it ends it.
    if (what == console::Awaited::line || what == console::Awaited::key) return !lines_.has_line();
    return lines_.waiting() < kMaxLinesAhead;
}

}  // namespace plain
