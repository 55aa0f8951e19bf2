// The PC keyboard's rules, the one place every front end takes them from: which key event a key
// gives with Shift, Ctrl or Alt held (the IBM PC BIOS's answers), which characters can be typed
// at all, and how text that comes without keys (a paste, a line of plain input) is typed.
//
// A front end that knows the key (the kitty keyboard protocol, the browser) asks here with the
// key and its modifiers. A front end that only has a terminal's bytes decodes them first; where
// the bytes cannot tell two keys apart (ESC CR is Esc and Enter, or Alt+Enter), it keeps to the
// reading that loses no key.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keyboard.hpp"

namespace console::pc_keyboard {

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The keys whose codes change with a modifier. Cursor and function keys give their own
// extended code with any modifier: the game tells only Left apart, and Ctrl+Left erases too.
enum class EditKey : std::uint8_t { enter, keypad_enter, backspace, tab, escape };

// Enter 13, Ctrl+Enter the line feed 10; Backspace 8, Ctrl+Backspace 127; Tab 9, Shift+Tab and
// Ctrl+Tab keys without character; Esc 27; with Alt each is a key without character.
InputEvent edit_key(EditKey key, Modifiers held);

// The extended code of Alt with the key that types `key` (a letter of either case, a digit,
// - or =); 0 for a key the PC gives no code of its own.
std::uint8_t alt_code(char32_t key);

// Ctrl with the key that types `key` (its ASCII character, either case): a control code,
// Ctrl+2 (and Ctrl+@) the key without character 3, Ctrl+\ and Ctrl+4 the break key; a key
// Ctrl gives no character with (Ctrl+8, Ctrl+1) only goes down.
InputEvent ctrl_key(char32_t key);

// The key a control character (0-31) stands for where only the character came, as from a
// terminal: Ctrl with the key 64 above it, so NUL is Ctrl+@ (the key without character 3) and
// FS Ctrl+\, the break; with Alt (the terminal's ESC before it), Ctrl+Alt with that key.
InputEvent control_character(std::uint8_t c, bool alt = false);

// A character key pressed with Ctrl, Alt or both. Ctrl and Alt together give a key without
// character, but still the break key with \ or 4.
InputEvent combination(char32_t key, Modifiers held);

// The screen byte a typed character gives: its code page 437 byte, or "?" where the code page
// lacks it. The glyphs that share their byte with Backspace, Enter and Esc (◘ ♪ ←) cannot be
// typed as themselves (as key events they would edit or end the line): they are "?" too.
std::uint8_t typable(std::uint8_t cp437);
KeyEvent typed(char32_t c);

// Text typed as text: its characters and Tab, and its line ends (CR, LF or CR LF) as Enter;
// every other control character is dropped, so text can neither edit the line nor break the
// game. Keeps the one fact that needs a memory: whether the last character was a CR.
class TextKeys {
  public:
    std::optional<KeyEvent> key(char32_t c) {
        // Printable ASCII, the bulk of any paste, at once and inline.
        if (c >= 0x20 && c < 0x7F) {
            after_cr_ = false;
            return KeyEvent::character(static_cast<std::uint8_t>(c));
        }
        return other_key(c);
    }
    // Text a control character is dropped from (Tab stays): nothing it does depends on more.
    static bool kept(char32_t c) { return c == '\t' || (c >= 0x20 && c != 0x7F); }

  private:
    std::optional<KeyEvent> other_key(char32_t c);
    bool after_cr_ = false;
};

}  // namespace console::pc_keyboard
