// Browser keys to the game's input: a KeyboardEvent (its `key` and `code` values, UI Events'
// KeyboardEvent key and code values, and its modifiers) names the key, which gives the key event
// the PC keyboard's rules (console/pc_keyboard.hpp) give it, as the terminal's decoder does for
// the keys it can tell. Pure: no browser in here.
#pragma once

#include <string_view>
#include <vector>

#include "console/keyboard.hpp"

namespace web {

// KeyboardEvent's modifier state, as the page sends it: page.js takes these bits from the site's
// codes.js, made from this namespace (page_codes_js.cmake).
namespace modifier {
inline constexpr unsigned kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8, kAltGraph = 16;
}  // namespace modifier

struct DomKey {
    std::string_view key;   // KeyboardEvent.key, UTF-8: "a", "ä", "Enter", "F5", "Shift"
    std::string_view code;  // KeyboardEvent.code: the physical key, "KeyA", "Digit2"
    unsigned modifiers = 0;
};

struct KeyResult {
    std::vector<console::InputEvent> events;
    // The key is the game's: the page keeps it from the browser (no scrolling on space, no
    // reload on F5, no focus move on Tab; the page alone lets a Tab after Esc leave the game).
    // Keys the game has no use for, and the browser's own shortcuts (paste, zoom, tab
    // switching, anything with Meta), are left alone.
    bool take = false;
};

KeyResult translate_key(const DomKey& key);

}  // namespace web
