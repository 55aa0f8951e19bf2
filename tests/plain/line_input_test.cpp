// Plain input: bytes split into lines, a line's text and its keys.
#include "plain/line_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/line_editor.hpp"
#include "posix/charset.hpp"

namespace plain {
namespace {

using console::Awaited;
using console::InputEvent;

TEST(LineSplitter, LineEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;  // as read() gave them
        bool at_end;                      // the input ended after them
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"lf", {"A\nB\n"}, false, {"A", "B"}},
        {"cr, the terminal's Enter", {"A\rB\r"}, false, {"A", "B"}},
        {"cr lf is one line end", {"A\r\nB\r\n"}, false, {"A", "B"}},
        {"cr lf split between reads", {"A\r", "\nB\r", "\n"}, false, {"A", "B"}},
        {"lf cr is two", {"A\n\r"}, false, {"A", ""}},
        {"empty lines", {"\n\r\n\n"}, false, {"", "", ""}},
        {"an unfinished line waits", {"A\nB"}, false, {"A"}},
        {"an unfinished line counts at the end", {"A\nB"}, true, {"A", "B"}},
        {"nothing after the last line end is no line", {"A\n"}, true, {"A"}},
        {"no input at all", {}, true, {}},
        {"a line split over reads", {"Kal", "le\n"}, false, {"Kalle"}},
        {"an overlong line is cut, its line end still found",
         {std::string(LineSplitter::kMaxLineBytes, 'a'), "bbb\nC\n"},
         false,
         {std::string(LineSplitter::kMaxLineBytes, 'a'), "C"}},
    };
    for (const Case& c : cases) {
        LineSplitter splitter;
        for (const std::string& chunk : c.chunks) splitter.feed(chunk);
        if (c.at_end) splitter.finish();
        EXPECT_EQ(splitter.completed(), c.lines.size()) << c.name;
        std::vector<std::string> lines;
        while (splitter.has_line()) lines.push_back(splitter.take());
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(LineText, KeepsTextAndTabDropsControlsAndSequences) {
    struct Case {
        const char* name;
        std::string line, text;
    };
    const std::vector<Case> cases = {
        {"text", "Kossu jäillä", "Kossu jäillä"},
        {"tab is text", "\tA", "\tA"},
        {"backspace, delete and Ctrl-C dropped", "A\bB\x7f\x03", "AB"},
        {"Ctrl-\\ and NUL dropped", std::string("A\x1c\0B", 4), "AB"},
        {"an arrow key (CSI) dropped whole", "AB\x1b[DC", "ABC"},
        {"a CSI with parameters", "A\x1b[1;5DB", "AB"},
        {"an SS3 key", "A\x1bOPB", "AB"},
        {"Alt and a letter", "A\x1bxB", "AB"},
        {"Esc alone at the end", "A\x1b", "A"},
        {"a sequence cut short by a control keeps what follows", "A\x1b[1\tB", "A\tB"},
        {"a sequence cut short by UTF-8 keeps the character", "\x1b[1ä", "ä"},
        {"ESC ESC [ A", "\x1b\x1b[AB", "B"},
    };
    for (const Case& c : cases) EXPECT_EQ(line_text(c.line), c.text) << c.name;
}

TEST(LineKeys, TheLineThenEnter) {
    auto chars = [](const std::vector<InputEvent>& keys) {
        std::string s;
        for (const InputEvent& k : keys) {
            EXPECT_EQ(k.kind, InputEvent::Kind::key);
            s.push_back(static_cast<char>(k.key.code));
        }
        return s;
    };
    EXPECT_EQ(chars(line_keys("")), "\r");
    EXPECT_EQ(chars(line_keys("A B")), "A B\r");
    // The bytes of ◘ ♪ ← would be Backspace, Enter and Esc to the line editor.
    EXPECT_EQ(chars(line_keys("\x08\x0d\x1b\x01")), "???\x01\r");
    // As many characters as a line holds, then Enter: never more keys than the queue takes.
    const std::string long_line(1000, 'x');
    EXPECT_EQ(chars(line_keys(long_line)),
              std::string(console::LineEditor::kMaxLength, 'x') + "\r");
}

// Lines fed to the console's waits, and what the waits were given.
struct Fed {
    inline static const os::Charset utf8{};
    std::vector<std::string> key_wait_lines;
    InputLines feed{utf8, [this](std::string_view line) { key_wait_lines.emplace_back(line); }};
    console::Keyboard keyboard;

    // The characters of the keys given, taken out of the keyboard.
    std::string typed() {
        std::string s;
        while (auto key = keyboard.pop()) s.push_back(static_cast<char>(key->code));
        return s;
    }
};

// What each wait of the console is given: a line wait a line of keys and Enter, a key wait one
// Enter for a whole line, a pause nothing but the end of the pause, and that only for a line
// typed after it began; a look for a break nothing at all.
TEST(InputLines, GivesEachWaitWhatItAsksFor) {
    Fed fed;
    auto& [key_wait_lines, feed, keyboard] = fed;

    feed.feed("eteenpäin\nKalle\x1b[D\nA\nB");

    EXPECT_FALSE(feed.wants_input(Awaited::key)) << "a line is there for it";
    EXPECT_FALSE(feed.give(keyboard, Awaited::break_check));
    EXPECT_TRUE(feed.give(keyboard, Awaited::key));
    EXPECT_EQ(fed.typed(), "\r");
    EXPECT_EQ(key_wait_lines, std::vector<std::string>{"eteenp\x84in"});

    EXPECT_TRUE(feed.give(keyboard, Awaited::line));
    EXPECT_EQ(fed.typed(), "Kalle\r");

    // "A" was typed before the pause, "C" during it.
    feed.pause_begins();
    keyboard.clear_key_pressed();  // as the console does when a pause begins
    EXPECT_FALSE(feed.give(keyboard, Awaited::pause_begins));
    EXPECT_FALSE(feed.give(keyboard, Awaited::press));
    EXPECT_TRUE(feed.wants_input(Awaited::press)) << "a line typed during the pause ends it";
    feed.feed("\nC\n");
    for (Awaited look : {Awaited::break_check, Awaited::pause_begins}) {
        EXPECT_FALSE(feed.give(keyboard, look)) << "a look ends no pause";
        EXPECT_FALSE(keyboard.key_pressed());
    }
    EXPECT_TRUE(feed.give(keyboard, Awaited::press));
    EXPECT_TRUE(keyboard.key_pressed());
    EXPECT_TRUE(keyboard.empty()) << "the pause takes no key";

    for (const char* line : {"A\r", "B\r", "C\r"}) {
        EXPECT_TRUE(feed.give(keyboard, Awaited::line));
        EXPECT_EQ(fed.typed(), line);
    }
    EXPECT_FALSE(feed.give(keyboard, Awaited::line));
    EXPECT_TRUE(feed.wants_input(Awaited::line));
    feed.finish();
    EXPECT_FALSE(feed.give(keyboard, Awaited::line));
    EXPECT_FALSE(feed.wants_input(Awaited::line));
    EXPECT_EQ(key_wait_lines.size(), 1u) << "only a key wait tells its line";
}

TEST(InputLines, KeyWaitLinesAreCutAndReadAheadIsBounded) {
    Fed fed;
    auto& [key_wait_lines, feed, keyboard] = fed;
    feed.feed(std::string(300, 'x') + "\n");
    EXPECT_TRUE(feed.give(keyboard, Awaited::key));
    EXPECT_EQ(key_wait_lines.at(0), std::string(console::LineEditor::kMaxLength, 'x'));
    for (std::size_t i = 0; i < InputLines::kMaxLinesAhead; ++i) {
        EXPECT_TRUE(feed.wants_input(Awaited::press)) << i;
        feed.feed("\n");
    }
    EXPECT_FALSE(feed.wants_input(Awaited::press)) << "enough read ahead";
    EXPECT_FALSE(feed.wants_input(Awaited::line)) << "a line is there for it";
}

}  // namespace
}  // namespace plain
