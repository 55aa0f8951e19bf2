#include "web/key_translation.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "console/utf8.hpp"
#include "terminal/key_decoder.hpp"

namespace web {
namespace {

using console::InputEvent;
using namespace modifier;

struct NamedKey {
    std::string_view key;    // the KeyboardEvent.key value
    std::string_view bytes;  // what xterm sends for it, without modifiers
};

// Every named key the game reads. xterm would add a modifier parameter (CSI 1;5A for Ctrl+Up);
// the key decoder strips those, so the plain sequence gives the same key event.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", "\r"},
    {"Backspace", "\x7f"},
    {"Tab", "\t"},
    {"Escape", "\x1b"},
    {"ArrowUp", "\x1b[A"},
    {"ArrowDown", "\x1b[B"},
    {"ArrowRight", "\x1b[C"},
    {"ArrowLeft", "\x1b[D"},
    {"Home", "\x1b[H"},
    {"End", "\x1b[F"},
    {"PageUp", "\x1b[5~"},
    {"PageDown", "\x1b[6~"},
    {"Insert", "\x1b[2~"},
    {"Delete", "\x1b[3~"},
    {"Clear", "\x1b[E"},  // the number pad's 5 with Num Lock off
    {"F1", "\x1bOP"},
    {"F2", "\x1bOQ"},
    {"F3", "\x1bOR"},
    {"F4", "\x1bOS"},
    {"F5", "\x1b[15~"},
    {"F6", "\x1b[17~"},
    {"F7", "\x1b[18~"},
    {"F8", "\x1b[19~"},
    {"F9", "\x1b[20~"},
    {"F10", "\x1b[21~"},
    {"F11", "\x1b[23~"},
    {"F12", "\x1b[24~"},
    {"F13", "\x1b[25~"},
    {"F14", "\x1b[26~"},
    {"F15", "\x1b[28~"},
    {"F16", "\x1b[29~"},
    {"F17", "\x1b[31~"},
    {"F18", "\x1b[32~"},
    {"F19", "\x1b[33~"},
    {"F20", "\x1b[34~"},
};

const NamedKey* find_named(std::string_view key) {
    const auto* it = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                  [&](const NamedKey& k) { return k.key == key; });
    return it == std::end(kNamedKeys) ? nullptr : it;
}

// The single character a key types, if its key value is one. A key value is never a control
// character; one that claims to be is not taken for one.
std::optional<char32_t> single_character(std::string_view key) {
    console::Utf8Decoder decoder;
    std::optional<char32_t> found;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto result = decoder.feed(static_cast<unsigned char>(key[i]));
        if (result.status == console::Utf8Decoder::Status::incomplete) continue;
        if (result.status != console::Utf8Decoder::Status::complete || found) return std::nullopt;
        found = result.ch;
    }
    if (decoder.pending() || (found && (*found < 0x20 || (*found >= 0x7F && *found < 0xA0))))
        return std::nullopt;
    return found;
}

bool is_ascii_letter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The ASCII character a physical key has on a US keyboard: what Ctrl and Alt combinations are
// named after where a layout puts another character there (Cyrillic, Greek).
std::optional<char> us_character(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<char>(code[3] - 'A' + 'a');
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return code[5];
    if (code == "Minus") return '-';
    if (code == "Equal") return '=';
    return std::nullopt;
}

KeyResult decode(std::string_view bytes) {
    terminal::KeyDecoder decoder;
    KeyResult result{{}, true};
    for (char b : bytes) decoder.feed(static_cast<std::uint8_t>(b), result.events);
    decoder.timeout(result.events);  // a lone Esc is Esc
    return result;
}

KeyResult press() {
    return {{InputEvent::press()}, false};
}

// The letter a key with Ctrl names: its own, or the US letter of its place for layouts whose
// letters are not Latin.
std::optional<char> control_letter(char32_t c, std::string_view code) {
    if (is_ascii_letter(c)) return static_cast<char>(c | 0x20);
    if (const auto us = us_character(code); us && *us >= 'a' && *us <= 'z') return us;
    return std::nullopt;
}

// Ctrl with a character other than a letter: the control byte a terminal sends, as the PC's
// keyboard gives it. Ctrl with + - 0 is left to the browser's zoom.
std::optional<std::string> control_symbol(char32_t c, std::string_view code) {
    if (c == '@' || c == ' ' || code == "Digit2") return std::string(1, '\0');
    if (c == '[') return "\x1b";
    if (c == ']') return "\x1d";
    if (c == '^' || code == "Digit6") return "\x1e";
    if (c == '_') return "\x1f";
    return std::nullopt;
}

}  // namespace

KeyResult translate_key(const DomKey& dom) {
    unsigned mods = dom.modifiers;
    // AltGr reports Ctrl and Alt as well on some systems; a character it types is just that.
    if (mods & kAltGraph) mods &= ~(kCtrl | kAlt);
    const bool shift = mods & kShift, ctrl = mods & kCtrl, alt = mods & kAlt;

    // Ctrl+Pause is Ctrl+Break; browsers call it Pause, or Cancel where the system does.
    const bool pause_key = dom.key == "Pause" || dom.key == "Cancel" || dom.code == "Pause";
    if (ctrl && pause_key) return {{InputEvent::break_key()}, true};

    const NamedKey* named = find_named(dom.key);
    const std::optional<char32_t> c = named ? std::nullopt : single_character(dom.key);
    // Modifiers alone, dead keys, input methods' keys and keys the game has no use for: a key
    // went down without a key event. It ends a pause, as any key does.
    if (!named && !c) return press();
    // Meta combinations belong to the system and the browser.
    if (mods & kMeta) return {};

    if (named) {
        // Tab switching and Shift+Insert's paste stay the browser's.
        if (ctrl && (dom.key == "Tab" || dom.key == "PageUp" || dom.key == "PageDown")) return {};
        if (shift && dom.key == "Insert") return {};
        if (shift && dom.key == "Tab") return decode("\x1b[Z");
        // Alt sends ESC before a key of one byte, as xterm's metaSendsEscape does; but Enter and
        // Backspace stay what they are with any modifier, as on the terminal, since a key that
        // ends or edits a line must never turn into a blank (or into Esc and itself).
        const bool edits_line = dom.key == "Enter" || dom.key == "Backspace";
        if (alt && !edits_line && named->bytes.size() == 1)
            return decode("\x1b" + std::string(named->bytes));
        return decode(named->bytes);
    }

    if (ctrl) {
        if (*c == '\\') return {{InputEvent::break_key()}, true};  // Ctrl+\ as on the terminal
        std::optional<std::string> bytes;
        if (const auto letter = control_letter(*c, dom.code)) {
            // Ctrl+V pastes; Ctrl+Shift with a letter is the browser's (developer tools, a
            // closed tab brought back).
            if (*letter == 'v' || shift) return {};
            bytes = std::string(1, static_cast<char>(*letter & 0x1F));
        } else {
            bytes = control_symbol(*c, dom.code);
        }
        if (!bytes) return {};
        return decode(alt ? "\x1b" + *bytes : *bytes);
    }

    std::string text;
    if (alt && *c >= 0x80) {
        // The PC's Alt combinations are named after the key: on a layout whose letters are not
        // Latin, Alt+Q is Alt+Q by its place.
        if (const auto us = us_character(dom.code)) text = std::string(1, *us);
    }
    if (text.empty()) console::append_utf8(text, *c);
    return decode(alt ? "\x1b" + text : text);
}

}  // namespace web
