// The terminal's event source on a pipe standing in for the terminal: what it reads, and what
// it leaves unread, for key waits and pauses.
#include "terminal/terminal_events.hpp"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string_view>

namespace terminal {
namespace {

using namespace std::chrono_literals;
using console::KeyEvent;

struct PipeTerminal : testing::Test {
    int fds[2] = {-1, -1};
    SignalPipe signals;
    Keyboard keyboard;
    std::unique_ptr<TerminalEvents> events;

    void SetUp() override {
        ASSERT_EQ(::pipe(fds), 0);
        events =
            std::make_unique<TerminalEvents>(fds[0], signals,
                                             TerminalEvents::Actions{.suspend = [] {},
                                                                     .resumed = [] {},
                                                                     .resized = [] {},
                                                                     .held = [] { return false; }});
    }
    void TearDown() override {
        events.reset();
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    void type(std::string_view bytes) {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    int unread() const {
        int count = 0;
        ::ioctl(fds[0], FIONREAD, &count);
        return count;
    }
    // A pause as the console makes one, begun and then waited out for `length`.
    void begin_pause() {
        events->begin_pause(keyboard);
        keyboard.clear_key_pressed();
    }
    void wait_pause(Nanos length) {
        const Nanos end = events->now() + length;
        while (!keyboard.key_pressed() && !keyboard.closed() && events->now() < end)
            events->wait_for_press(keyboard, end);
    }
    void pause(Nanos length) {
        begin_pause();
        wait_pause(length);
    }
};

TEST_F(PipeTerminal, AKeyWaitReadsOneKeyAndLeavesTheRestWhereItWasTyped) {
    type("a\033[Db\rleft");
    events->wait(keyboard, std::nullopt);
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('a'));
    EXPECT_TRUE(keyboard.empty());
    events->wait(keyboard, std::nullopt);
    EXPECT_EQ(keyboard.pop(), KeyEvent::special(console::extended::kLeft));
    events->take_pending(keyboard);
    events->take_pending(keyboard);
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('b'));
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('\r'));
    EXPECT_EQ(unread(), 4);  // "left" is the shell's
}

TEST_F(PipeTerminal, KeysTypedBeforeAPauseStayUnreadAndDoNotEndIt) {
    type("x");
    const Nanos start = events->now();
    pause(120ms);
    EXPECT_GE(events->now() - start, 120ms);
    EXPECT_FALSE(keyboard.key_pressed());
    EXPECT_EQ(unread(), 1);
    // A key typed during the next one ends it, and is still not taken.
    begin_pause();
    type("y");
    wait_pause(10s);
    EXPECT_TRUE(keyboard.key_pressed());
    EXPECT_LT(events->now() - start, 5s);
    EXPECT_EQ(unread(), 2);
}

TEST_F(PipeTerminal, ALoneEscHeldPastThePausesStartCountsForTheTimeItWasPressed) {
    type("\033");
    events->take_pending(keyboard);  // read, and held to tell it from a sequence
    EXPECT_TRUE(keyboard.empty());
    pause(120ms);
    EXPECT_FALSE(keyboard.key_pressed());
    EXPECT_EQ(keyboard.pop(), KeyEvent::character(27));  // let out during the pause
}

TEST_F(PipeTerminal, ALoneEscTypedDuringAPauseEndsItWhenItsByteComes) {
    begin_pause();
    type("\033");
    wait_pause(10s);
    EXPECT_TRUE(keyboard.key_pressed());
    EXPECT_TRUE(keyboard.empty());  // not yet let out: the byte itself ended the pause
    events->wait(keyboard, std::nullopt);
    EXPECT_EQ(keyboard.pop(), KeyEvent::character(27));
}

TEST_F(PipeTerminal, TheEndOfInputEndsAPauseAtOnceEvenWithKeysTypedAhead) {
    for (bool typed_ahead : {false, true}) {
        SCOPED_TRACE(typed_ahead);
        TearDown();
        SetUp();
        if (typed_ahead) type("abc");
        begin_pause();
        ::close(fds[1]);
        fds[1] = -1;
        wait_pause(10s);
        if (typed_ahead) {
            // A pipe's writer is done, but what it wrote is still to be read, in turn.
            events->wait(keyboard, std::nullopt);
            EXPECT_EQ(keyboard.pop(), KeyEvent::character('a'));
            for (int i = 0; i < 3; ++i) events->wait(keyboard, std::nullopt);
        }
        EXPECT_TRUE(keyboard.closed());
        EXPECT_LT(events->now(), 5s);
    }
}

}  // namespace
}  // namespace terminal
