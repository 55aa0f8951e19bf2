// One key, one answer: the keys whose answer once differed from front end to front end, held
// against every front end that can tell them (the terminal's legacy bytes, the kitty keyboard
// protocol's reports, the browser's KeyboardEvents), and text typed as text against every
// front end that takes text (a terminal's paste, the browser's paste, the plain front end's
// lines).
#include "console/pc_keyboard.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "key_events.hpp"
#include "plain/line_input.hpp"
#include "posix/charset.hpp"
#include "support/headless.hpp"
#include "web/key_translation.hpp"
#include "web/pasted_text.hpp"

namespace {

using fixture::describe;
using namespace web::modifier;

struct Legacy {
    std::string bytes;   // what an xterm-class terminal sends for the key
    const char* events;  // as describe() writes them
};

struct Row {
    const char* key;
    std::optional<Legacy> legacy;    // none: the terminal sends nothing for it
    std::string kitty;               // the protocol's report of the key
    std::optional<web::DomKey> dom;  // none: the browser never sees it
    const char* events;              // where the key is known: kitty and the browser
};

// The answer is the PC's, as the IBM PC BIOS gives it under the original, wherever the key is
// known. Legacy bytes keep the reading that loses no key where they are ambiguous.
// - Alt+Enter, Alt+Backspace: Alt combinations, keys without character (28, 14). A legacy
//   terminal sends ESC CR and ESC DEL, which Esc typed fast before Enter or Backspace sends
//   too: there they stay two keys, so Enter and Backspace are never lost.
// - Ctrl+Enter: the line feed, 10. A legacy terminal sends CR, Enter itself.
// - Ctrl+4, Ctrl+\, Ctrl+Alt+\ and Ctrl+AltGr+\ (\ needs AltGr on Finnish and German layouts):
//   the break, as Ctrl+Break (Ctrl+Pause) and Ctrl+Scroll Lock, the break of older keyboards.
//   Alt does not disarm it. A browser where AltGr itself reports Ctrl and Alt (Windows) cannot
//   tell Ctrl+AltGr+\ from AltGr+\, which types \; Ctrl+4 and Ctrl+Pause break there.
// - Ctrl+8 (and Ctrl with any key the PC gives no control code for): no character, only a key
//   down. The terminal's DEL for it is Backspace's too, and stays Backspace.
// - Ctrl+Backspace: the PC's 127 (⌂); the terminal's DEL or BS is Backspace.
// - Alt+Tab, Alt+Esc: keys without character (165, 1). ESC TAB is taken for Alt+Tab; ESC ESC
//   stays two Escs, as Esc typed twice.
// - Ctrl+Space: a space, as on the PC; the terminal's NUL is Ctrl+2's too, the key without
//   character 3.
// - The number pad's 5 with Num Lock off, F11 and F12 (with any modifier): their extended codes
//   76, 133 and 134.
TEST(PcKeyboard, OneKeyGivesOneAnswerWhereverItCanBeTold) {
    // clang-format off
    const std::vector<Row> rows = {
        {"Alt+Enter", Legacy{"\033\r", "ch 27, ch 13"}, "\033[13;3u", {{"Enter", "Enter", kAlt}},
         "sp 28"},
        {"Alt+Backspace", Legacy{"\033\x7f", "ch 27, ch 8"}, "\033[127;3u",
         {{"Backspace", "Backspace", kAlt}}, "sp 14"},
        {"Ctrl+Enter", Legacy{"\r", "ch 13"}, "\033[13;5u", {{"Enter", "Enter", kCtrl}}, "ch 10"},
        {"Ctrl+number pad Enter", Legacy{"\033OM", "ch 13"}, "\033[57414;5u",
         {{"Enter", "NumpadEnter", kCtrl}}, "ch 10"},
        {"Ctrl+4", Legacy{"\x1c", "break"}, "\033[52;5u", {{"4", "Digit4", kCtrl}}, "break"},
        {"Ctrl+\\", Legacy{"\x1c", "break"}, "\033[92;5u", {{"\\", "Backslash", kCtrl}}, "break"},
        {"Ctrl+AltGr+\\", Legacy{"\x1c", "break"}, "\033[92;5u",
         {{"\\", "Minus", kCtrl | kAltGraph}}, "break"},
        {"Ctrl+Alt+\\", Legacy{"\033\x1c", "break"}, "\033[92;7u",
         {{"\\", "Backslash", kCtrl | kAlt}}, "break"},
        {"Ctrl+Pause", std::nullopt, "\033[57362;5u", {{"Pause", "Pause", kCtrl}}, "break"},
        {"Ctrl+Scroll Lock", std::nullopt, "\033[57359;5u",
         {{"ScrollLock", "ScrollLock", kCtrl}}, "break"},
        {"Ctrl+8", Legacy{"\x7f", "ch 8"}, "\033[56;5u", {{"8", "Digit8", kCtrl}}, "press"},
        {"Ctrl+3", Legacy{"\033", "ch 27"}, "\033[51;5u", {{"3", "Digit3", kCtrl}}, "press"},
        {"Ctrl+Backspace", Legacy{"\b", "ch 8"}, "\033[127;5u",
         {{"Backspace", "Backspace", kCtrl}}, "ch 127"},
        {"Alt+Tab", Legacy{"\033\t", "sp 165"}, "\033[9;3u", {{"Tab", "Tab", kAlt}}, "sp 165"},
        {"Alt+Esc", Legacy{"\033\033", "ch 27, ch 27"}, "\033[27;3u",
         {{"Escape", "Escape", kAlt}}, "sp 1"},
        {"Shift+Tab", Legacy{"\033[Z", "sp 15"}, "\033[9;2u", {{"Tab", "Tab", kShift}}, "sp 15"},
        {"Ctrl+Space", Legacy{std::string(1, '\0'), "sp 3"}, "\033[32;5u",
         {{" ", "Space", kCtrl}}, "ch 32"},
        {"Ctrl+2", Legacy{std::string(1, '\0'), "sp 3"}, "\033[50;5u", {{"2", "Digit2", kCtrl}},
         "sp 3"},
        {"Ctrl+6", Legacy{"\x1e", "ch 30"}, "\033[54;5u", {{"6", "Digit6", kCtrl}}, "ch 30"},
        {"Ctrl+Alt+C", Legacy{"\033\x03", "sp 0"}, "\033[99;7u", {{"c", "KeyC", kCtrl | kAlt}},
         "sp 0"},
        {"Alt+Q", Legacy{"\033q", "sp 16"}, "\033[113;3u", {{"q", "KeyQ", kAlt}}, "sp 16"},
        {"Ctrl+Left", Legacy{"\033[1;5D", "sp 75"}, "\033[1;5D",
         {{"ArrowLeft", "ArrowLeft", kCtrl}}, "sp 75"},
        {"number pad 5, Num Lock off", Legacy{"\033[E", "sp 76"}, "\033[57427u",
         {{"Clear", "Numpad5", 0}}, "sp 76"},
        {"F11", Legacy{"\033[23~", "sp 133"}, "\033[23~", {{"F11", "F11", 0}}, "sp 133"},
        {"Shift+F12", Legacy{"\033[24;2~", "sp 134"}, "\033[24;2~", {{"F12", "F12", kShift}},
         "sp 134"},
        {"◘, which shares its byte with Backspace", Legacy{"◘", "ch 63"}, "\033[0;;9688u",
         {{"◘", "", 0}}, "ch 63"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        if (row.legacy) {
            EXPECT_EQ(describe(headless::decode_keys(row.legacy->bytes)), row.legacy->events)
                << "legacy";
        }
        EXPECT_EQ(describe(headless::decode_keys(row.kitty)), row.events) << "kitty";
        if (row.dom) {
            EXPECT_EQ(describe(web::translate_key(*row.dom).events), row.events) << "web";
        }
    }
}

// Text is typed as text: its characters, Tab, and every line end (CR, LF, CR LF) as Enter;
// nothing in it edits the line or breaks the game, and what cannot be typed is "?".
TEST(PcKeyboard, TextIsTypedAlikeByEveryFrontEnd) {
    struct Text {
        const char* name;
        std::string text;  // UTF-8, ending in a line end as the plain front end's lines do
        const char* events;
    };
    const std::vector<Text> texts = {
        {"a line feed inside", "a\nb\r\n", "ch 97, ch 13, ch 98, ch 13"},
        {"CR, LF and CR LF", "a\rb\nc\r\n", "ch 97, ch 13, ch 98, ch 13, ch 99, ch 13"},
        {"Tab kept, controls dropped", "ä\t\033\x1c\b\177b\n", "ch 132, ch 9, ch 98, ch 13"},
        {"glyphs that cannot be typed", "◘♪←€\n", "ch 63, ch 63, ch 63, ch 63, ch 13"},
    };
    const os::Charset utf8;
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(describe(headless::decode_keys("\033[200~" + t.text + "\033[201~")), t.events)
            << "terminal";
        EXPECT_EQ(describe(web::pasted_events(t.text)), t.events) << "web";
        plain::LineSplitter lines;
        lines.feed(t.text);
        std::vector<console::InputEvent> typed;
        while (lines.has_line())
            for (const auto& key : plain::line_keys(utf8.decode(plain::line_text(lines.take()))))
                typed.push_back(key);
        EXPECT_EQ(describe(typed), t.events) << "plain";
    }
}

}  // namespace
