// The console the game talks to: the five screen operations, line input, key polling, pauses
// and the end of the program, on one screen model, one keyboard queue and one event source.
// Every operation is visible on the display when it returns, and an optional transcript is told
// what happened, in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/front_end.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"

namespace console {

// Thrown by end_program (and so by an honoured break or an error stop): the program is over.
// The front end catches it, restores what it took over, and exits with `status`.
struct ProgramEnd {
    int status = 0;
};

class Console {
  public:
    Console(Keyboard& keyboard, EventSource& events, Display& display,
            Transcript* transcript = nullptr);

    void clear_screen();
    void set_color(long foreground);
    void set_color(long foreground, long background);
    void move_cursor(long row, long column);
    void print_text(std::string_view text);  // code page 437 bytes
    void print_newline();

    std::string read_line(std::string_view prompt);
    std::string poll_key();
    void delay_seconds(long long seconds);
    [[noreturn]] void end_program();

    // What the game says of its output, told only to the transcript: the screen, the keys and
    // an error stop's count of calls are as without them. The next line printed is a menu
    // option (`line`); the lines between begin_block and end_block are a picture or a table,
    // whose columns must stay as they are.
    void mark_option(std::string_view line) {
        tell({.kind = TranscriptEvent::Kind::option, .text = line});
    }
    void begin_block() { tell({.kind = TranscriptEvent::Kind::block_begun}); }
    void end_block() { tell({.kind = TranscriptEvent::Kind::block_ended}); }

    // Blocks until a key is queued (or a break or the end of input needs honouring). The key
    // waits of the title screens call it between passes, so that they poll without spinning.
    void wait_for_input();

    // A player who types nothing for `limit` (zero: never) is ended as by the break key, with
    // `notice` (code page 437) on a line of its own. Only the time the game waits for the player
    // counts, a line's next key or a key wait's key, on the event source's clock; its pauses and
    // its printing are the game's time, but for a pause the front end holds because the player
    // cannot see it (EventSource::held_time). Every key taken starts the count again.
    void set_idle_limit(Nanos limit, std::string notice);

    const Screen& screen() const { return screen_; }
    // Shows `screen` as it was saved, with nothing written: a game taken up again where it was.
    void restore_screen(const Screen& screen);
    void set_transcript(Transcript* transcript) { transcript_ = transcript; }

  private:
    void present();
    void tell(const TranscriptEvent& event) {
        if (transcript_) transcript_->on_event(event);
    }
    void newline();
    // Whether a break waits to be honoured, one that came from outside the key input included.
    bool break_requested();
    [[noreturn]] void honour_break();
    [[noreturn]] void fail(int code);
    // A wait for the player's next key, cut short by the idle limit.
    void wait_for_player(Awaited what);
    void wait_in_pause(std::optional<Nanos> end);
    [[noreturn]] void end_idle();
    // Ends the program with `line` on a new line in light grey.
    [[noreturn]] void end_with_line(std::string_view line);

    Screen screen_;
    Keyboard& keyboard_;
    EventSource& events_;
    Display& display_;
    Transcript* transcript_;
    bool in_key_wait_ = false;
    Nanos idle_limit_{0};
    Nanos idle_spent_{0};  // waited for the player since the last key taken
    std::string idle_notice_;
    // Counts the console calls made; an error stop reports it to say which call failed.
    std::uint64_t call_count_ = 0;
};

}  // namespace console
