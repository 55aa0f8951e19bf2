// Browser keys as the game reads them: every key of a KeyboardEvent gives the PC's key event for
// it, and the page keeps from the browser exactly the keys the game takes. The keys every front
// end must agree on are held against all of them in tests/core/pc_keyboard_test.cpp.
#include "web/key_translation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_events.hpp"
#include "support/headless.hpp"

namespace {

using namespace web::modifier;
using console::InputEvent;

using fixture::describe;

struct Case {
    const char* key;
    const char* code;
    unsigned modifiers;
    const char* events;  // as describe() writes them
    bool take;
};

TEST(KeyTranslation, KeysGiveTheGamesKeyEventsAndTheGamesKeysAreKeptFromTheBrowser) {
    const std::vector<Case> cases = {
        // Characters, in code page 437; what it lacks is "?".
        {"a", "KeyA", 0, "ch 97", true},
        {"A", "KeyA", kShift, "ch 65", true},
        {" ", "Space", 0, "ch 32", true},
        {"ä", "Quote", 0, "ch 132", true},
        {"ö", "Semicolon", 0, "ch 148", true},
        {"å", "BracketLeft", 0, "ch 134", true},
        {"Ä", "Quote", kShift, "ch 142", true},
        {"Ö", "Semicolon", kShift, "ch 153", true},
        {"Å", "BracketLeft", kShift, "ch 143", true},
        {"€", "KeyE", kAltGraph | kCtrl | kAlt, "ch 63", true},
        {"\xF0\x9F\x98\x80", "", 0, "ch 63", true},  // an emoji from a phone's keyboard
        {"@", "Digit2", kAltGraph, "ch 64", true},   // AltGr types, even where it reports Ctrl
        {"\\", "Minus", kAltGraph | kCtrl | kAlt, "ch 92", true},
        {"1", "Numpad1", 0, "ch 49", true},
        // The glyphs that share a byte with Backspace, Enter and Esc cannot be typed as such.
        {"◘", "", 0, "ch 63", true},
        // Named keys.
        {"Enter", "Enter", 0, "ch 13", true},
        {"Enter", "NumpadEnter", 0, "ch 13", true},
        {"Backspace", "Backspace", 0, "ch 8", true},
        {"Tab", "Tab", 0, "ch 9", true},
        {"Tab", "Tab", kShift, "sp 15", true},
        {"Escape", "Escape", 0, "ch 27", true},
        {"ArrowUp", "ArrowUp", 0, "sp 72", true},
        {"ArrowDown", "ArrowDown", 0, "sp 80", true},
        {"ArrowLeft", "ArrowLeft", 0, "sp 75", true},
        {"ArrowRight", "ArrowRight", kCtrl, "sp 77", true},
        {"Home", "Home", 0, "sp 71", true},
        {"End", "End", 0, "sp 79", true},
        {"PageUp", "PageUp", 0, "sp 73", true},
        {"PageDown", "PageDown", 0, "sp 81", true},
        {"Insert", "Insert", 0, "sp 82", true},
        {"Delete", "Delete", 0, "sp 83", true},
        {"Clear", "Numpad5", 0, "sp 76", true},
        {"F1", "F1", 0, "sp 59", true},
        {"F4", "F4", kShift, "sp 62", true},
        {"F5", "F5", 0, "sp 63", true},
        {"F10", "F10", 0, "sp 68", true},
        {"F11", "F11", 0, "sp 133", true},
        {"F12", "F12", 0, "sp 134", true},
        {"F13", "F13", 0, "sp 0", true},
        // Alt: the PC's codes of the key's place; Alt with a letter the PC has none for is 0.
        {"q", "KeyQ", kAlt, "sp 16", true},
        {"X", "KeyX", kAlt | kShift, "sp 45", true},
        {"1", "Digit1", kAlt, "sp 120", true},
        {"й", "KeyQ", kAlt, "sp 16", true},  // Cyrillic: by the key's place
        {"ä", "Quote", kAlt, "sp 0", true},
        // Alt with Enter and Backspace, known keys here, are the PC's keys without character.
        {"Enter", "Enter", kAlt, "sp 28", true},
        {"Backspace", "Backspace", kAlt, "sp 14", true},
        {"ArrowUp", "ArrowUp", kAlt, "sp 72", true},
        // Ctrl: control characters, by the letter the key types, or by its place where the
        // layout's letters are not Latin.
        {"c", "KeyC", kCtrl, "ch 3", true},
        {"H", "KeyH", kCtrl, "ch 8", true},
        {"z", "KeyY", kCtrl, "ch 26", true},  // German layout: the letter counts, not the place
        {"с", "KeyC", kCtrl, "ch 3", true},   // Cyrillic es
        {"[", "BracketLeft", kCtrl, "ch 27", true},
        {"]", "BracketRight", kCtrl, "ch 29", true},
        {"2", "Digit2", kCtrl, "sp 3", true},
        {" ", "Space", kCtrl, "ch 32", true},
        {"c", "KeyC", kCtrl | kAlt, "sp 0", true},
        // The break key.
        {"\\", "Backslash", kCtrl, "break", true},
        {"\\", "Backslash", kCtrl | kAlt, "break", true},
        {"Pause", "Pause", kCtrl, "break", true},
        {"4", "Digit4", kCtrl, "break", true},
        {"ScrollLock", "ScrollLock", kCtrl, "break", true},
        {"\\", "Minus", kAltGraph | kCtrl, "break", true},  // Ctrl held with AltGr
        // Ctrl with a key the PC gives no character for, and Ctrl+AltGr with one: a key down,
        // left to the browser (Ctrl+1 to Ctrl+8 switch tabs).
        {"8", "Digit8", kCtrl, "press", false},
        {"1", "Digit1", kCtrl, "press", false},
        {"€", "KeyE", kAltGraph | kCtrl, "press", false},
        {"Cancel", "Pause", kCtrl, "break", true},
        // A key that goes down without a key event: it still ends a pause.
        {"Shift", "ShiftLeft", kShift, "press", false},
        {"Control", "ControlLeft", kCtrl, "press", false},
        {"Alt", "AltLeft", kAlt, "press", false},
        {"AltGraph", "AltRight", kAltGraph, "press", false},
        {"CapsLock", "CapsLock", 0, "press", false},
        {"Meta", "MetaLeft", kMeta, "press", false},
        {"Dead", "BracketRight", 0, "press", false},
        {"Process", "KeyA", 0, "press", false},
        {"Pause", "Pause", 0, "press", false},
        // The browser's and the system's own keys.
        {"v", "KeyV", kCtrl, "", false},
        {"м", "KeyV", kCtrl, "", false},
        {"Insert", "Insert", kShift, "", false},
        {"i", "KeyI", kCtrl | kShift, "", false},
        {"Tab", "Tab", kCtrl, "", false},
        {"PageDown", "PageDown", kCtrl, "", false},
        {"+", "Equal", kCtrl, "", false},
        {"-", "Minus", kCtrl, "", false},
        {"0", "Digit0", kCtrl, "", false},
        {"c", "KeyC", kMeta, "", false},
        {"Enter", "Enter", kMeta, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.code + " modifiers " +
                     std::to_string(c.modifiers));
        const web::KeyResult result = web::translate_key({c.key, c.code, c.modifiers});
        EXPECT_EQ(describe(result.events), c.events);
        EXPECT_EQ(result.take, c.take);
    }
}

// The keys a terminal sends as bytes give, in the browser, what the terminal's decoder gives.
TEST(KeyTranslation, AgreesWithTheTerminalsDecoder) {
    struct Same {
        web::DomKey key;
        const char* bytes;  // what xterm sends for it
    };
    const std::vector<Same> cases = {
        {{"ArrowLeft", "ArrowLeft", 0}, "\x1b[D"},
        {{"F5", "F5", kCtrl}, "\x1b[15;5~"},
        {{"Home", "Home", kShift}, "\x1b[1;2H"},
        {{"F1", "F1", kAlt}, "\x1b[1;3P"},
        {{"Escape", "Escape", 0}, "\x1b"},
        {{"é", "Digit2", 0}, "\xc3\xa9"},
        {{"a", "KeyA", kAlt},
         "\x1b"
         "a"},
        {{"d", "KeyD", kCtrl}, "\x04"},
        {{"Backspace", "Backspace", 0}, "\x7f"},
    };
    for (const Same& c : cases) {
        SCOPED_TRACE(c.key.key);
        EXPECT_EQ(describe(web::translate_key(c.key).events),
                  describe(headless::decode_keys(c.bytes)));
    }
}

// Nothing a page can send is too odd to answer: empty, broken or long key values.
TEST(KeyTranslation, OddKeyValuesGiveAPressAtMost) {
    const std::vector<std::string> odd = {
        "", "\xff", "\xc3", std::string(1000, 'x'), std::string("\0", 1), "ab", "Unidentified"};
    for (const std::string& key : odd) {
        const web::KeyResult result = web::translate_key({key, "", 0});
        EXPECT_FALSE(result.take) << key.size();
        EXPECT_EQ(describe(result.events), "press");
    }
}

}  // namespace
