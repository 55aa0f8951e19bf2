/*
 * Turns a key with its modifiers, or a bare character, into the event the console expects.
 * combination() chooses between ctrl_key, alt_code and typed, and control_character first turns
 * its byte back into a key to go the same way. Text without keys passes through TextKeys, which
 * settles line ends before typed sees a character.
 */
#include "console/pc_keyboard.hpp"

#include <array>
#include <iterator>
#include <string_view>

#include "console/cp437.hpp"

namespace console::pc_keyboard {

using namespace console::control;

InputEvent edit_key(EditKey key, Modifiers held) {
    // Rows stand in the order of EditKey, whose value is the index: a new key needs its row at the
    // same place.
    struct Codes {
        InputEvent plain, shift, ctrl, alt;
    };
    // clang-format off
    static constexpr std::array<Codes, 5> kCodes = {{
        {InputEvent::character(kEnter), InputEvent::character(kEnter),
         InputEvent::character(kLineFeed), InputEvent::special(28)},
        {InputEvent::character(kEnter), InputEvent::character(kEnter),
         InputEvent::character(kLineFeed), InputEvent::special(166)},
        {InputEvent::character(kBackspace), InputEvent::character(kBackspace),
         InputEvent::character(kDel), InputEvent::special(14)},
        {InputEvent::character(kTab), InputEvent::special(extended::kShiftTab),
         InputEvent::special(148), InputEvent::special(165)},
        {InputEvent::character(kEsc), InputEvent::character(kEsc), InputEvent::character(kEsc),
         InputEvent::special(1)},
    }};
    // clang-format on
    const Codes& codes = kCodes[static_cast<std::size_t>(key)];
    // Alt wins over Ctrl and Ctrl over Shift, so Ctrl+Alt+Tab gives 165, not 148.
    if (held.alt) return codes.alt;
    if (held.ctrl) return codes.ctrl;
    return held.shift ? codes.shift : codes.plain;
}

std::uint8_t alt_code(char32_t key) {
    // Codes run on along each row: 'd' is at 2 in the second row, so 30 + 2 = 32.
    constexpr std::u32string_view rows[] = {U"qwertyuiop", U"asdfghjkl", U"zxcvbnm", U"1234567890"};
    constexpr std::uint8_t row_start[] = {16, 30, 44, 120};
    if (key == '-') return 130;
    if (key == '=') return 131;
    if (key >= 'A' && key <= 'Z') key = key - 'A' + 'a';
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const auto at = rows[r].find(key);
        if (at != std::u32string_view::npos) return static_cast<std::uint8_t>(row_start[r] + at);
    }
    return 0;
}

// Ctrl+H and Ctrl+M come out as 8 and 13, the same events as Backspace and Enter, so they edit or
// end the line.
InputEvent ctrl_key(char32_t key) {
    // A letter of either case: its place in the alphabet, as its ASCII code's low five bits say.
    if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'))
        return InputEvent::character(static_cast<std::uint8_t>(key & 0x1F));
    switch (key) {
        case '\\':
        case '4':  // the game's own: where \ needs AltGr, Ctrl-4 is the terminal's Ctrl-\ .
            return InputEvent::break_key();
        case '[':
            return InputEvent::character(kEsc);
        case ']':
            return InputEvent::character(29);
        case '6':
        case '^':
            return InputEvent::character(30);
        case '-':
        case '_':
            return InputEvent::character(31);
        case '2':
        case '@':
            return InputEvent::special(3);
        case ' ':
            return InputEvent::character(' ');
        default:
            // Nothing is queued, but the press still ends a pause.
            return InputEvent::press();
    }
}

InputEvent control_character(std::uint8_t c, bool alt) {
    // Byte 26 becomes 90, 'Z', which ctrl_key masks back to 26.
    return combination(static_cast<char32_t>(c) + '@', {.ctrl = true, .alt = alt});
}

InputEvent combination(char32_t key, Modifiers held) {
    if (held.ctrl && held.alt) {
        // ctrl_key is asked first so that Alt cannot hide the break key; its other answers are
        // discarded.
        const InputEvent ctrl = ctrl_key(key);
        return ctrl.kind == InputEvent::Kind::break_key ? ctrl : InputEvent::special(0);
    }
    if (held.ctrl) return ctrl_key(key);
    if (held.alt) return InputEvent::special(alt_code(key));
    return InputEvent::of(typed(key));
}

std::uint8_t typable(std::uint8_t cp437) {
    return cp437 == kBackspace || cp437 == kEnter || cp437 == kEsc ? '?' : cp437;
}

KeyEvent typed(char32_t c) {
    return KeyEvent::character(typable(unicode_to_cp437(c).value_or('?')));
}

std::optional<KeyEvent> TextKeys::other_key(char32_t c) {
    // Must be read before the next line overwrites the flag. CR LF LF gives Enter, nothing, Enter.
    const bool lf_after_cr = c == '\n' && after_cr_;
    after_cr_ = c == '\r';
    if (lf_after_cr) return std::nullopt;
    if (c == '\r' || c == '\n') return KeyEvent::character(kEnter);
    // The flag is already updated here, so a dropped character between CR and LF makes the LF an
    // Enter of its own.
    if (!kept(c)) return std::nullopt;
    return typed(c);
}

}  // namespace console::pc_keyboard
