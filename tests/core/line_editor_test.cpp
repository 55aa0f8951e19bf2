// The line editor's key table and the first-field rule of typed lines.
#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

using Kind = EditResult::Kind;

// Each row gives one key to an editor that holds `before`, then checks the returned result and the
// buffer left behind, so neither can change without the other. In a result the second value is the
// code appended and the third the number of characters erased; a plain {} stands for a key that
// changed nothing.
TEST(LineEditor, KeyTable) {
    struct Case {
        const char* name;
        std::string before;
        KeyEvent key;
        EditResult result;
        std::string after;
    };
    // One letter repeated, so substr(1) in the backspace row equals the line with its last
    // character gone: 254 of them.
    const std::string full(255, 'f');
    // Rows with a code 0 give the string's length, since a literal read as a C string would end at
    // the zero: "a\0" would become just "a".
    const std::vector<Case> cases = {
        {"enter ends", "ab", KeyEvent::character(13), {Kind::finished}, "ab"},
        {"backspace removes one", "ab", KeyEvent::character(8), {Kind::erased, 0, 1}, "a"},
        {"left acts as backspace", "ab", KeyEvent::special(75), {Kind::erased, 0, 1}, "a"},
        {"backspace on empty", "", KeyEvent::character(8), {}, ""},
        {"left on empty", "", KeyEvent::special(75), {}, ""},
        {"esc removes all", "abc", KeyEvent::character(27), {Kind::erased, 0, 3}, ""},
        {"esc on empty", "", KeyEvent::character(27), {}, ""},
        {"character appended", "a", KeyEvent::character('b'), {Kind::appended, 'b'}, "ab"},
        {"control code appended", "", KeyEvent::character(3), {Kind::appended, 3}, "\x03"},
        {"tab appended", "", KeyEvent::character(9), {Kind::appended, 9}, "\t"},
        {"right arrow is a blank code 0",
         "a",
         KeyEvent::special(77),
         {Kind::appended, 0},
         std::string("a\0", 2)},
        {"f1 is a blank code 0",
         "",
         KeyEvent::special(59),
         {Kind::appended, 0},
         std::string("\0", 1)},
        {"256th key dropped", full, KeyEvent::character('x'), {}, full},
        {"256th special dropped", full, KeyEvent::special(83), {}, full},
        {"backspace at 255", full, KeyEvent::character(8), {Kind::erased, 0, 1}, full.substr(1)},
        {"esc at 255", full, KeyEvent::character(27), {Kind::erased, 0, 255}, ""},
        {"enter at 255", full, KeyEvent::character(13), {Kind::finished}, full},
    };
    for (const Case& c : cases) {
        LineEditor editor{c.before};
        EXPECT_EQ(edit_line(editor, c.key), c.result) << c.name;
        EXPECT_EQ(editor.buffer, c.after) << c.name;
    }
}

// What read_line drops at once past a full line is exactly what the editor would ignore there,
// key by key: every code and every key without character.
TEST(LineEditor, IgnoredWhenFullIsWhatAFullLineIgnores) {
    const std::string full(LineEditor::kMaxLength, 'f');
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        for (const KeyEvent key : {KeyEvent::character(static_cast<std::uint8_t>(code)),
                                   KeyEvent::special(static_cast<std::uint8_t>(code))}) {
            // A new full line for each key: Backspace or Esc shortens it, and the key after would
            // then be appended instead of ignored.
            LineEditor editor{full};
            const bool ignored = edit_line(editor, key).kind == EditResult::Kind::ignored;
            // Equality checks both directions: character 8 still erases on a full line and so must
            // not be dropped, while 'x' must be.
            EXPECT_EQ(ignored_when_full(key), ignored)
                << "code " << int(key.code) << " extended " << int(key.extended);
        }
    }
}

// Leading blanks, tabs and line feeds are skipped. A plain field then runs to the first comma and
// keeps its trailing blanks; one that opens with a quote runs to the next quote or the line's end,
// so "A,B" C in the table gives A,B.
TEST(FirstField, Table) {
    struct Case {
        std::string line, field;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"     ", ""},
        {"  A", "A"},
        {"A ", "A "},
        {"A,B", "A"},
        {",A", ""},
        {"\t\n A", "A"},
        {"A\tB", "A\tB"},  // later tabs stay
        {"\"A\"", "A"},
        {"\"A,B\" C", "A,B"},
        {"\"no end", "no end"},
        {"\"", ""},
        {" \"A\",B", "A"},
        {"x\"y\"", "x\"y\""},
        {std::string("\0A", 2), std::string("\0A", 2)},
        {"Kossu, Lasoli", "Kossu"},
    };
    // The brackets make leading and trailing blanks visible in a failure.
    for (const Case& c : cases) EXPECT_EQ(first_field(c.line), c.field) << "[" << c.line << "]";
}

}  // namespace
}  // namespace console
