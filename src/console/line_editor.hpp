// The line editor of read_line as pure state: which keys change the line buffer and what the
// screen must do about it. Drawing is left to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/keyboard.hpp"

namespace console {

struct LineEditor {
    static constexpr std::size_t kMaxLength = 255;
    std::string buffer;  // code page 437 bytes; keys without character are stored as 0
};

struct EditResult {
    enum class Kind {
        ignored,   // nothing changes (full line, or erase on an empty line)
        appended,  // `echo` was appended: write it as a one-character text
        erased,    // `count` characters were removed: erase that many cells backwards
        finished,  // Enter: the line is done
    };
    Kind kind = Kind::ignored;
    std::uint8_t echo = 0;
    std::size_t count = 0;
    friend bool operator==(const EditResult&, const EditResult&) = default;
};

// Applies one key to the editor.
EditResult edit_line(LineEditor& editor, KeyEvent key);

// Whether a full line ignores the key: every key but Enter and the erasing ones (Backspace,
// Left, Esc). Inline: it is asked of every key of a paste past the line's end.
inline bool ignored_when_full(KeyEvent key) {
    using namespace control;
    if (key.has_character())
        return key.code != kEnter && key.code != kBackspace && key.code != kEsc;
    return key.extended != extended::kLeft;
}

// What read_line returns of a typed line: leading spaces, tabs and line feeds dropped; then
// either the text between a leading double quote and the next one (or the end), or the text
// up to the first comma. Trailing spaces stay.
std::string first_field(std::string_view line);

}  // namespace console
