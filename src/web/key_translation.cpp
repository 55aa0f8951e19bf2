#include "web/key_translation.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "console/pc_keyboard.hpp"
#include "console/utf8.hpp"

namespace web {
namespace {

using console::InputEvent;
using namespace modifier;

namespace pc = console::pc_keyboard;

struct NamedKey {
    std::string_view key;  // the KeyboardEvent.key value
    // The PC key whose code changes with a modifier, or else the key's extended code, which
    // it keeps with any modifier.
    std::optional<pc::EditKey> edit;
    std::uint8_t extended = 0;
};

using namespace console::extended;
using enum pc::EditKey;

// Every named key the game reads.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", enter},
    {"Backspace", backspace},
    {"Tab", tab},
    {"Escape", escape},
    {"ArrowUp", {}, kUp},
    {"ArrowDown", {}, kDown},
    {"ArrowRight", {}, kRight},
    {"ArrowLeft", {}, kLeft},
    {"Home", {}, kHome},
    {"End", {}, kEnd},
    {"PageUp", {}, kPageUp},
    {"PageDown", {}, kPageDown},
    {"Insert", {}, kInsert},
    {"Delete", {}, kDelete},
    {"Clear", {}, kKeypad5},
    {"F1", {}, kF1},
    {"F2", {}, kF1 + 1},
    {"F3", {}, kF1 + 2},
    {"F4", {}, kF1 + 3},
    {"F5", {}, kF1 + 4},
    {"F6", {}, kF1 + 5},
    {"F7", {}, kF1 + 6},
    {"F8", {}, kF1 + 7},
    {"F9", {}, kF1 + 8},
    {"F10", {}, kF1 + 9},
    {"F11", {}, kF11},
    {"F12", {}, kF12},  // past them the PC has no code
    {"F13", {}, 0},
    {"F14", {}, 0},
    {"F15", {}, 0},
    {"F16", {}, 0},
    {"F17", {}, 0},
    {"F18", {}, 0},
    {"F19", {}, 0},
    {"F20", {}, 0},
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

KeyResult taken(InputEvent event) {
    return {{event}, true};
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

}  // namespace

KeyResult translate_key(const DomKey& dom) {
    unsigned mods = dom.modifiers;
    const bool alt_graph = mods & kAltGraph;
    // AltGr types a character. Where it reports Ctrl and Alt as well (Windows) Ctrl cannot be
    // told from it, and the character is typed; where it does not, Ctrl held with it is Ctrl,
    // so that Ctrl+AltGr+\ is Ctrl-\ on layouts that need AltGr for the backslash.
    if (alt_graph) mods &= (mods & kCtrl) && (mods & kAlt) ? ~(kCtrl | kAlt) : ~kAlt;
    const pc::Modifiers held{(mods & kShift) != 0, (mods & kCtrl) != 0, (mods & kAlt) != 0};

    // Ctrl+Break is Ctrl+Pause; browsers call it Pause, or Cancel where the system does. The
    // keyboards before it had Ctrl+Scroll Lock.
    const bool break_key =
        dom.key == "Pause" || dom.key == "Cancel" || dom.code == "Pause" || dom.key == "ScrollLock";
    if (held.ctrl && break_key) return taken(InputEvent::break_key());

    const NamedKey* named = find_named(dom.key);
    const std::optional<char32_t> c = named ? std::nullopt : single_character(dom.key);
    // Modifiers alone, dead keys, input methods' keys and keys the game has no use for: a key
    // went down without a key event. It ends a pause, as any key does.
    if (!named && !c) return press();
    // Meta combinations belong to the system and the browser.
    if (mods & kMeta) return {};

    if (named) {
        // Tab switching and Shift+Insert's paste stay the browser's.
        if (held.ctrl && (dom.key == "Tab" || dom.key == "PageUp" || dom.key == "PageDown"))
            return {};
        if (held.shift && dom.key == "Insert") return {};
        if (!named->edit) return taken(InputEvent::special(named->extended));
        const bool keypad = dom.code == "NumpadEnter" && named->edit == enter;
        return taken(pc::edit_key(keypad ? keypad_enter : *named->edit, held));
    }

    if (!held.ctrl && !held.alt) return taken(InputEvent::of(pc::typed(*c)));
    // Ctrl and Alt combinations are named after the key: its letter, or its place on a US
    // keyboard where the layout's character is no ASCII (Cyrillic, Greek, ä). With AltGr the
    // key is what AltGr made of it.
    const std::string_view place = alt_graph ? std::string_view() : dom.code;
    std::optional<char32_t> key;
    if (held.ctrl && !held.alt) {
        key = control_letter(*c, place);
        // Ctrl+V pastes; Ctrl+Shift with a letter is the browser's (developer tools, a closed
        // tab brought back); Ctrl with + - 0 zooms.
        if (key && (*key == 'v' || held.shift)) return {};
        if (*c == '+' || *c == '-' || *c == '0') return {};
    }
    if (!key) key = *c < 0x80 ? *c : us_character(place).value_or(*c);
    const InputEvent event = pc::combination(*key, held);
    // A combination that gives no character (Ctrl+8, Ctrl+1: tab switching) stays the
    // browser's too, and still ends a pause.
    return {{event}, event.kind != InputEvent::Kind::press};
}

}  // namespace web
