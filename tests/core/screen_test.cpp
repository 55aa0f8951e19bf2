// The screen model's rules: character writing, the fit rule, wrap pending, scroll and erase.
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

// Joins the row's 80 cells and cuts the trailing blanks, so short literals can stand for whole
// rows. On a row of spaces find_last_not_of gives npos, npos + 1 wraps to 0, and the result is "".
std::string row_text(const Screen& s, int row) {
    std::string out;
    for (int c = 1; c <= kColumns; ++c) out += static_cast<char>(s.at(row, c).ch);
    return out.substr(0, out.find_last_not_of(' ') + 1);
}

// Expected cursor state. The wrap flag defaults to false, so a case that doesn't care about it can
// leave it out.
struct Cursor {
    int row, column;
    bool wrap = false;
};

void expect_cursor(const Screen& s, Cursor want) {
    EXPECT_EQ(s.row(), want.row);
    EXPECT_EQ(s.column(), want.column);
    EXPECT_EQ(s.wrap_pending(), want.wrap);
}

TEST(Screen, StartsBlankLightGreyOnBlackWithHiddenCursorAtHome) {
    Screen s;
    EXPECT_EQ(s.colour(), (Colour{7, 0, false}));
    EXPECT_EQ(s.at(25, 80), (Cell{' ', {7, 0, false}}));
    EXPECT_FALSE(s.cursor_visible());
    expect_cursor(s, {1, 1, false});
}

TEST(Screen, ClearUsesTheCurrentColourEverywhereAndHomesTheCursor) {
    Screen s;
    // Writing in the last cell leaves the wrap pending, so the check at the end also proves that
    // clear() drops it.
    s.move_cursor(25, 80);
    s.write("x");
    s.set_colour({13, 3, true});
    s.clear();
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) ASSERT_EQ(s.at(r, c), (Cell{' ', {13, 3, true}}));
    expect_cursor(s, {1, 1, false});
}

TEST(Screen, WritingKeepsEachCellsOwnColour) {
    Screen s;
    s.set_colour({4, 7, false});
    s.write("ab");
    s.set_colour({3, 7, false});
    s.write("c");
    EXPECT_EQ(s.at(1, 1).colour, (Colour{4, 7, false}));
    EXPECT_EQ(s.at(1, 3).colour, (Colour{3, 7, false}));
    EXPECT_EQ(s.at(1, 4).colour, (Colour{7, 0, false}));  // untouched by later colours
}

TEST(Screen, ControlBytesAreStoredNotInterpreted) {
    Screen s;
    // The length 6 is given by hand because the literal holds a zero byte. Without it the string
    // would end after the escape byte and the 'z' would never be written.
    s.write(std::string("\t\n\r\x1b\0z", 6));
    EXPECT_EQ(s.at(1, 1).ch, 9);
    EXPECT_EQ(s.at(1, 2).ch, 10);
    EXPECT_EQ(s.at(1, 5).ch, 0);
    EXPECT_EQ(s.at(1, 6).ch, 'z');
    expect_cursor(s, {1, 7, false});
}

// Where a text printed with print_text starts and where the cursor ends, from a given place.
struct FitCase {
    const char* name;
    Cursor from;
    int length;
    Cursor first_char;  // where the text's first character lands (wrap flag unused)
    Cursor end;
};

class FitRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitRule, PlacesTheText) {
    const FitCase& c = GetParam();
    Screen s;
    s.move_cursor(c.from.row, c.from.column);
    std::string text(c.length, 'x');
    // The marked first character tells where the text began; the rest are 'x', so a wrong start
    // cell can't match by chance.
    if (c.length > 0) text[0] = 'F';
    s.print_text(text);
    if (c.length > 0) {
        EXPECT_EQ(s.at(c.first_char.row, c.first_char.column).ch, 'F');
    }
    expect_cursor(s, c.end);
}

// From column 45 a row has 80 - 45 + 1 = 36 cells left. So 36 characters stay, 37 move to row 4
// and end at column 38, and 81, too long for any row, start in place: 36 on row 3, 45 on row 4. A
// hundred from (25, 1) fill row 25, and the 81st character scrolls them to row 24, leaving 20
// below. Filling the last cell alone puts the scroll off and reports the cursor as (25, 1) with
// the wrap flag set.
INSTANTIATE_TEST_SUITE_P(
    Screen, FitRule,
    ::testing::Values(
        FitCase{"fits_exactly_to_column_80", {3, 45}, 36, {3, 45}, {4, 1, false}},
        FitCase{"one_too_long_starts_next_row", {3, 45}, 37, {4, 1}, {4, 38, false}},
        FitCase{"full_row_starts_next_row", {3, 45}, 80, {4, 1}, {5, 1, false}},
        FitCase{"longer_than_a_row_starts_here", {3, 45}, 81, {3, 45}, {4, 46, false}},
        FitCase{"empty_text_changes_nothing", {3, 45}, 0, {3, 45}, {3, 45, false}},
        FitCase{"hundred_from_bottom_row", {25, 1}, 100, {24, 1}, {25, 21, false}},
        FitCase{"last_cell_sets_wrap_pending", {25, 80}, 1, {25, 80}, {25, 1, true}},
        FitCase{"fit_rule_on_bottom_row_scrolls", {25, 60}, 30, {25, 1}, {25, 31, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Screen, EightyCharactersThenNewlineLeaveAnEmptyRow) {
    Screen s;
    s.move_cursor(10, 1);
    // The 80th character already takes the cursor to (11, 1), so the newline that follows moves on
    // from there and row 11 stays empty.
    s.print_text(std::string(80, 'a'));
    s.newline();
    EXPECT_EQ(row_text(s, 11), "");
    expect_cursor(s, {12, 1, false});
}

TEST(Screen, WrapPendingIsDroppedByAMoveAndDoubledByANewline) {
    Screen moved;
    moved.move_cursor(25, 80);
    moved.write("z");
    moved.move_cursor(5, 5);
    EXPECT_EQ(row_text(moved, 25), std::string(79, ' ') + "z");  // never scrolled
    expect_cursor(moved, {5, 5, false});

    Screen newline;
    newline.move_cursor(25, 80);
    newline.write("z");
    EXPECT_EQ(newline.frame().scroll_count, 0u);
    // Two scrolls happen here: the one put off when "z" filled the last cell, then the newline's
    // own. That carries "z" from row 25 to row 23.
    newline.newline();
    EXPECT_EQ(row_text(newline, 23), std::string(79, ' ') + "z");
    EXPECT_EQ(row_text(newline, 24), "");
    EXPECT_EQ(row_text(newline, 25), "");
    EXPECT_EQ(newline.frame().scroll_count, 2u);
    expect_cursor(newline, {25, 1, false});
}

TEST(Screen, WrapPendingIsKeptByAnEmptyText) {
    Screen s;
    s.move_cursor(25, 80);
    s.write("z");
    s.print_text("");
    expect_cursor(s, {25, 1, true});
    s.write("y");  // the put-off scroll happens first
    EXPECT_EQ(row_text(s, 24), std::string(79, ' ') + "z");
    EXPECT_EQ(row_text(s, 25), "y");
}

TEST(Screen, ScrollMovesRowsUpAndBlanksTheBottomInTheCurrentColour) {
    Screen s;
    s.write("top");
    s.move_cursor(2, 1);
    s.write("second");
    s.set_colour({2, 5, false});
    s.move_cursor(25, 1);
    s.newline();
    EXPECT_EQ(row_text(s, 1), "second");
    EXPECT_EQ(s.at(25, 40), (Cell{' ', {2, 5, false}}));
    // Row 24 was row 25 before the scroll, so its blanks keep the colour they had then. Just the
    // newly opened bottom row takes the current colour.
    EXPECT_EQ(s.at(24, 40), (Cell{' ', {7, 0, false}}));
    expect_cursor(s, {25, 1, false});
}

TEST(Screen, NewlineErasesNothing) {
    Screen s;
    s.write("keep this");
    s.move_cursor(1, 3);
    s.newline();
    EXPECT_EQ(row_text(s, 1), "keep this");
    expect_cursor(s, {2, 1, false});
}

TEST(Screen, EraseBackStepsAcrossRowsAndOutOfWrapPendingWithoutScrolling) {
    Screen s;
    s.move_cursor(4, 1);
    s.erase_back();
    expect_cursor(s, {3, 80, false});

    Screen w;
    w.move_cursor(25, 79);
    // "a" lands in column 79 and "b" in column 80, which sets the wrap pending. Erasing must take
    // back the "b" and return the cursor to its cell, not step from the reported (25, 1) to row
    // 24.
    w.write("ab");
    ASSERT_TRUE(w.wrap_pending());
    w.erase_back();
    EXPECT_EQ(w.at(25, 80).ch, ' ');
    EXPECT_EQ(w.at(25, 79).ch, 'a');
    expect_cursor(w, {25, 80, false});
    EXPECT_EQ(w.frame().scroll_count, 0u);

    Screen home;
    home.erase_back();  // nothing before (1, 1)
    expect_cursor(home, {1, 1, false});
}

}  // namespace
}  // namespace console
