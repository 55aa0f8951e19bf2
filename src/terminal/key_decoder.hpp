// Terminal input bytes to key events: a push parser that is fed one byte at a time and told
// when input has paused, so it never reads a file descriptor itself. The escape sequences of
// the keys it knows live in one table in key_decoder.cpp (kSequences); the keys of the kitty
// keyboard protocol (CSI ... u) are decoded beside it, from that protocol's own key numbers
// (namespace kitty, and kKeypad for its number pad), and the terminal's answers to the
// protocol query are noted, never typed. Which key event a key gives with its modifiers, and
// how a paste is typed, are the PC keyboard's rules (console/pc_keyboard.hpp), which the other
// front ends follow too.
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

    // Feeds one byte; every event it completes is appended to `out`.
    void feed(std::uint8_t byte, std::vector<InputEvent>& out);
    // True while a partial sequence is held: the caller should call timeout() once no byte has
    // come for kTimeout.
    bool pending() const;
    // Input paused: settle what is held (a lone Esc becomes Esc; a broken UTF-8 character "?";
    // ESC [ or ESC O with nothing after them Alt+[ or Alt+O; an unfinished escape sequence is
    // dropped). Inside a bracketed paste it changes nothing: the paste waits for its end marker.
    // Nor does it change a terminal's answer cut short by a slow link (CSI ? and on, or ESC and
    // ESC [ between the keyboard flags' answer and the attributes' that always follows): no key
    // starts so, and its rest comes later. Such an answer is not pending().
    void timeout(std::vector<InputEvent>& out);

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

    // reply: CSI ?, the start of a terminal's answer, which no key report has.
    enum class State { ground, escape, csi, ss3, reply, mouse, utf8 };

    void ground(std::uint8_t byte, std::vector<InputEvent>& out);
    void escape(std::uint8_t byte, std::vector<InputEvent>& out);
    void sequence(std::uint8_t byte, std::vector<InputEvent>& out);
    void mouse(std::uint8_t byte, std::vector<InputEvent>& out);
    void utf8(std::uint8_t byte, std::vector<InputEvent>& out);
    void start_utf8(std::uint8_t lead, bool alt, std::vector<InputEvent>& out);
    void finish_sequence(std::uint8_t final_byte, std::vector<InputEvent>& out);
    bool take_reply(std::uint8_t final_byte);
    bool answer_begun() const;
    void abandon_sequence(std::vector<InputEvent>& out);
    void reset();

    State state_ = State::ground;
    std::string held_;           // the bytes of the sequence being read
    console::Utf8Decoder utf8_;  // the UTF-8 character being read
    bool alt_ = false;           // the UTF-8 character being read came after an ESC
    bool overflow_ = false;      // the sequence outgrew kMaxHeld: drop it at its end
    int mouse_left_ = 0;         // raw bytes of an old-style mouse report still to skip
    bool in_paste_ = false;      // between the start and end markers of a bracketed paste
    console::pc_keyboard::TextKeys pasted_;  // the paste's text, its line ends as Enter
    TerminalReplies replies_;
    bool attributes_due_ = false;  // the keyboard flags were answered, the attributes not yet
};

}  // namespace terminal
