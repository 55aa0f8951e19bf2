#include "console/console.hpp"

#include <algorithm>
#include <utility>

#include "console/line_editor.hpp"

namespace console {

using Kind = TranscriptEvent::Kind;

Console::Console(Keyboard& keyboard, EventSource& events, Display& display, Transcript* transcript)
    : keyboard_(keyboard), events_(events), display_(display), transcript_(transcript) {}

void Console::present() {
    display_.present(screen_.frame());
}

void Console::newline() {
    screen_.newline();
    tell({.kind = Kind::newline});
}

void Console::clear_screen() {
    ++call_count_;
    screen_.clear();
    tell({.kind = Kind::cleared, .colour = screen_.colour()});
    present();
}

void Console::restore_screen(const Screen& screen) {
    screen_ = screen;
    present();
}

void Console::set_color(long foreground) {
    ++call_count_;
    if (foreground < 0 || foreground > 31) fail(5);
    Colour c = screen_.colour();
    c.foreground = static_cast<std::uint8_t>(foreground % 16);
    c.blink = foreground >= 16;
    screen_.set_colour(c);
}

void Console::set_color(long foreground, long background) {
    ++call_count_;
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) fail(5);
    screen_.set_colour(Colour{static_cast<std::uint8_t>(foreground % 16),
                              static_cast<std::uint8_t>(background % 8), foreground >= 16});
}

void Console::move_cursor(long row, long column) {
    ++call_count_;
    if (row < 1 || row > kRows || column < 1 || column > kColumns) fail(5);
    screen_.move_cursor(static_cast<int>(row), static_cast<int>(column));
    tell({.kind = Kind::cursor_placed, .row = screen_.row(), .column = screen_.column()});
    present();
}

void Console::print_text(std::string_view text) {
    ++call_count_;
    if (break_requested()) honour_break();
    if (text.empty()) return;  // writes nothing and leaves a pending wrap as it was
    if (screen_.fit_needs_newline(text.size())) newline();
    // Where the first byte lands: a pending wrap scrolls before it.
    const bool wraps_first = screen_.wrap_pending();
    tell({.kind = Kind::text,
          .text = text,
          .colour = screen_.colour(),
          .row = wraps_first ? kRows : screen_.row(),
          .column = wraps_first ? 1 : screen_.column()});
    screen_.write(text);
    present();
}

void Console::print_newline() {
    ++call_count_;
    newline();
    present();
}

std::string Console::read_line(std::string_view prompt) {
    ++call_count_;
    screen_.write(prompt);
    screen_.write("?");
    screen_.write(" ");
    const std::string shown = std::string(prompt) + "? ";
    tell({.kind = Kind::prompt, .text = shown, .colour = screen_.colour()});
    screen_.set_cursor_visible(true);
    present();
    display_.flush();
    LineEditor editor;
    for (;;) {
        if (break_requested()) honour_break();
        auto key = keyboard_.pop();
        if (!key) {
            if (keyboard_.closed()) honour_break();
            display_.flush();
            wait_for_player(Awaited::line);
            continue;
        }
        idle_spent_ = Nanos{0};
        const EditResult result = edit_line(editor, *key);
        if (result.kind == EditResult::Kind::finished) break;
        if (result.kind == EditResult::Kind::appended) {
            const char echo = static_cast<char>(result.echo);
            screen_.write(std::string_view(&echo, 1));
            tell({.kind = Kind::echoed,
                  .text = std::string_view(&echo, 1),
                  .colour = screen_.colour()});
        } else if (result.kind == EditResult::Kind::erased) {
            for (std::size_t i = 0; i < result.count; ++i) screen_.erase_back();
            tell({.kind = Kind::erased, .count = result.count});
        } else {
            // A full line takes no more characters: the rest of a paste goes at once, not a
            // key and a break check at a time.
            if (editor.buffer.size() >= LineEditor::kMaxLength)
                keyboard_.drop_while(ignored_when_full);
            continue;
        }
        present();
    }
    screen_.set_cursor_visible(false);
    screen_.newline();
    tell({.kind = Kind::line_entered, .text = editor.buffer});
    present();
    return first_field(editor.buffer);
}

std::string Console::poll_key() {
    ++call_count_;
    display_.flush();
    // Keys the front end has not taken in yet are keys pressed all the same.
    if (keyboard_.empty()) events_.wait(keyboard_, Awaited::key, events_.now());
    if (keyboard_.empty()) {
        // Nothing can come any more: a wait for a key would last for ever.
        if (keyboard_.closed()) honour_break();
        if (!in_key_wait_) tell({.kind = Kind::key_wait_begun});
        in_key_wait_ = true;
        return {};
    }
    if (break_requested()) honour_break();
    const KeyEvent key = *keyboard_.pop();
    idle_spent_ = Nanos{0};
    if (in_key_wait_) tell({.kind = Kind::key_wait_ended});
    in_key_wait_ = false;
    if (key.has_character()) return std::string(1, static_cast<char>(key.code));
    return std::string{'\0', static_cast<char>(key.extended)};
}

void Console::wait_for_input() {
    display_.flush();
    while (keyboard_.empty() && !break_requested() && !keyboard_.closed())
        wait_for_player(Awaited::key);
}

void Console::set_idle_limit(Nanos limit, std::string notice) {
    idle_limit_ = std::max(limit, Nanos{0});
    idle_notice_ = std::move(notice);
    idle_spent_ = Nanos{0};
}

void Console::wait_for_player(Awaited what) {
    if (idle_limit_ == Nanos{0}) return events_.wait(keyboard_, what, std::nullopt);
    const Nanos start = events_.now();
    events_.wait(keyboard_, what, start + (idle_limit_ - idle_spent_));
    idle_spent_ += std::max(events_.now() - start, Nanos{0});
    // Whatever came is the caller's to take, even at the limit: a key typed at the last moment
    // is played.
    if (!keyboard_.empty() || keyboard_.break_requested() || keyboard_.closed()) return;
    if (idle_spent_ >= idle_limit_) end_idle();
}

// Time the front end holds a pause (the player cannot see the game) is time waited for the
// player: it counts to the idle limit, which ends the game there too.
void Console::wait_in_pause(std::optional<Nanos> end) {
    if (idle_limit_ == Nanos{0}) return events_.wait(keyboard_, Awaited::press, end);
    const Nanos held = events_.held_time();
    events_.limit_hold(held + (idle_limit_ - idle_spent_));
    events_.wait(keyboard_, Awaited::press, end);
    events_.limit_hold(std::nullopt);
    idle_spent_ += events_.held_time() - held;
    if (keyboard_.break_requested() || keyboard_.closed()) return;
    if (idle_spent_ >= idle_limit_) end_idle();
}

void Console::end_idle() {
    keyboard_.clear();
    events_.discard_pending();
    end_with_line(idle_notice_);
}

void Console::delay_seconds(long long seconds) {
    ++call_count_;
    if (seconds < 0 || seconds > 86400) fail(5);
    tell({.kind = Kind::pause_begun, .seconds = seconds});
    display_.flush();
    const long long ticks = ticks_for_seconds(seconds);
    // Keys typed before the pause must not shorten it, even those the front end has not yet
    // taken in: the front end marks where the pause begins, then the pause forgets that keys
    // were pressed.
    events_.wait(keyboard_, Awaited::pause_begins, events_.now());
    keyboard_.clear_key_pressed();
    // The pause ends at the n-th edge of the free-running timer, so it lasts between n - 1 and
    // n tick periods. One wait for that edge does what counting the ticks one by one would,
    // without waking at every tick.
    const std::optional<Nanos> end =
        ticks == 0 ? std::nullopt : std::optional(nth_tick_edge(events_.now(), ticks));
    for (;;) {
        // A pending break ends the pause too, even one requested just before it began.
        if (keyboard_.key_pressed() || break_requested()) break;
        // With input gone no key will ever end it: the end of input ends it at once, like the
        // break it stands for, and whatever waits for a key next ends the program.
        if (keyboard_.closed()) break;
        if (end && events_.now() >= *end) break;
        wait_in_pause(end);
    }
    tell({.kind = Kind::pause_ended});
}

void Console::end_program() {
    screen_.set_cursor_visible(true);
    present();
    display_.flush();
    tell({.kind = Kind::program_ended, .status = 0});
    throw ProgramEnd{0};
}

bool Console::break_requested() {
    // No deadline: a look never waits, and a clock read at every key of a paste would cost
    // more than the key.
    events_.wait(keyboard_, Awaited::break_check, std::nullopt);
    return keyboard_.break_requested();
}

void Console::honour_break() {
    keyboard_.clear_break();
    keyboard_.clear();
    events_.discard_pending();
    end_program();
}

void Console::fail(int code) {
    end_with_line("Error " + std::to_string(code) + " at pgm-ctr: " + std::to_string(call_count_));
}

void Console::end_with_line(std::string_view line) {
    screen_.set_colour(Colour{7, 0, false});
    newline();
    tell({.kind = Kind::text,
          .text = line,
          .colour = screen_.colour(),
          .row = screen_.row(),
          .column = screen_.column()});
    screen_.write(line);
    present();
    end_program();
}

}  // namespace console
