// Terminal input bytes to key events: a push parser that is fed one byte at a time and told
// when input has paused, so it never reads a file descriptor itself. The escape sequences of
// the keys it knows live in one table in key_decoder.cpp (kSequences); the keys of the kitty
// keyboard protocol (CSI ... u) are decoded beside it, from that protocol's own key numbers
// (namespace kitty, and kKeypad for its number pad), and the terminal's answers to the
// protocol query are noted, never typed. Control strings (OSC, DCS, APC, PM, SOS: a colour
// report, a settings report, a graphics reply that a program before the game asked for) are
// read up to their end and dropped, never typed. Which key event a key gives with its
// modifiers, and how a paste is typed, are the PC keyboard's rules (console/pc_keyboard.hpp),
// which the other front ends follow too.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/keyboard.hpp"
#include "console/pc_keyboard.hpp"
#include "console/utf8.hpp"

namespace terminal {

using console::InputEvent;

// Answers of the terminal seen in the input since the last look.
struct TerminalReplies {
    bool keyboard_flags = false;     // CSI ? flags u: the keyboard protocol is there
    bool device_attributes = false;  // CSI ? ... c: the answer every terminal gives
    friend bool operator==(const TerminalReplies&, const TerminalReplies&) = default;
};

class KeyDecoder {
  public:
    // How long a lone Esc (or any unfinished sequence) may wait for the rest of it.
    static constexpr std::chrono::milliseconds kTimeout{50};
    // How long input may be silent inside a bracketed paste before the paste counts as over
    // without its end marker. A paste comes in one burst, so a second is long.
    static constexpr std::chrono::milliseconds kPasteTimeout{1000};
    // How long a lone ESC or ESC [ is held while an answer is awaited: a slow or bursty link
    // may cut the answer right after its first byte, and its rest comes some tenths of a
    // second later. A real Esc typed then is kept, only this much later (or as soon as a key
    // typed after it shows it was one: see input_was_silent).
    static constexpr std::chrono::milliseconds kAnswerTimeout{1000};

    // Feeds one byte; every event it completes is appended to `out`.
    void feed(std::uint8_t byte, std::vector<InputEvent>& out);
    // True while a partial sequence is held: the caller should call timeout() once no byte has
    // come for patience().
    bool pending() const;
    // How long input must be silent before what is held is settled: kTimeout, or
    // kAnswerTimeout while it may be the start of an awaited answer (awaiting_answer()).
    std::chrono::milliseconds patience() const;
    // Input paused for patience(): settle what is held (a lone Esc becomes Esc; a broken UTF-8
    // character "?"; ESC [ or ESC O with nothing after them Alt+[ or Alt+O, and so ESC with the
    // introducer of a control string; an unfinished escape sequence or control string is
    // dropped). Inside a bracketed paste it changes nothing: the paste waits for its end marker.
    // Nor does it change a terminal's answer cut short by a slow link after its CSI ?: no key
    // starts so, and its rest comes later. Such an answer is not pending().
    void timeout(std::vector<InputEvent>& out);

    // A query has gone to the terminal: until the device attributes' answer comes (every
    // terminal gives it, and after every other answer), a lone ESC or ESC [ may be the start
    // of an answer that a slow link cut, and is held for kAnswerTimeout. Once such a hold has
    // run out, the answer is no longer awaited.
    void expect_answer() { answer_due_ = true; }
    // What is held may be the start of an awaited answer: it is no key yet.
    bool awaiting_answer() const;
    // Input was silent for kTimeout or more before the byte that comes next. What is held as
    // the start of an answer goes on as an answer does (ESC [ ?) or was typed by the player:
    // an Esc (or Esc and [, or Alt+[) typed alone, settled before that byte is decoded, so
    // that Esc and a key typed some tenths of a second after it stay two keys.
    void input_was_silent();
    // The answer is no longer awaited (its time is up): an ESC is the Esc key again after the
    // usual short wait. What is held as the start of one keeps its hold.
    void stop_awaiting_answer() {
        if (!awaiting_answer()) answer_due_ = false;
    }

    // Inside a bracketed paste, whose text cannot edit the line or break the game.
    bool in_paste() const { return in_paste_; }
    // Input has been silent for kPasteTimeout inside a paste: no end marker will come (a
    // broken link, a hostile program). The paste ends, so that the break key and editing work
    // again; whatever was held of a sequence is dropped.
    void end_paste();

    // The terminal's answers seen since the last call.
    TerminalReplies take_replies() { return std::exchange(replies_, {}); }

  private:
    // Tests look at held_ through this to check that it stays bounded.
    friend struct KeyDecoderInspector;

    // The most bytes of one escape sequence that are kept; the rest of a longer one is
    // swallowed up to its final byte without being stored.
    static constexpr std::size_t kMaxHeld = 64;

    // reply: CSI ?, the start of a terminal's answer, which no key report has. control_string:
    // OSC, DCS, APC, PM or SOS, up to its end; string_escape: an ESC within one, which ends it
    // (ST is ESC \) or begins a new sequence.
    enum class State {
        ground,
        escape,
        csi,
        ss3,
        reply,
        mouse,
        utf8,
        control_string,
        string_escape
    };

    void ground(std::uint8_t byte, std::vector<InputEvent>& out);
    void escape(std::uint8_t byte, std::vector<InputEvent>& out);
    void sequence(std::uint8_t byte, std::vector<InputEvent>& out);
    void mouse(std::uint8_t byte, std::vector<InputEvent>& out);
    void control_string(std::uint8_t byte, std::vector<InputEvent>& out);
    void string_escape(std::uint8_t byte, std::vector<InputEvent>& out);
    void utf8(std::uint8_t byte, std::vector<InputEvent>& out);
    void start_utf8(std::uint8_t lead, bool alt, std::vector<InputEvent>& out);
    void finish_sequence(std::uint8_t final_byte, std::vector<InputEvent>& out);
    bool take_reply(std::uint8_t final_byte);
    void abandon_sequence(std::vector<InputEvent>& out);
    void settle_introducer(std::vector<InputEvent>& out);
    void reset();

    State state_ = State::ground;
    std::string held_;           // the bytes of the sequence being read
    console::Utf8Decoder utf8_;  // the UTF-8 character being read
    bool alt_ = false;           // the UTF-8 character being read came after an ESC
    bool overflow_ = false;      // the sequence outgrew kMaxHeld: drop it at its end
    int mouse_left_ = 0;         // raw bytes of an old-style mouse report still to skip
    bool string_begun_ = false;  // a control string has content: it is no Alt key
    bool in_paste_ = false;      // between the start and end markers of a bracketed paste
    console::pc_keyboard::TextKeys pasted_;  // the paste's text, its line ends as Enter
    TerminalReplies replies_;
    // A query or the keyboard flags' answer came before, the device attributes' answer not yet.
    bool answer_due_ = false;
    // Held as the start of an answer, input was silent after this many of its bytes (1: after
    // the ESC, 2: after ESC [); 0: it came in one go.
    std::size_t silent_after_ = 0;
};

}  // namespace terminal
