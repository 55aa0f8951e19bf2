// The terminal's event source on a pipe standing in for the terminal: what it reads, and when,
// for key waits, pauses and the paths that take keys in beside them.
#include "terminal/terminal_events.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "support/headless.hpp"

namespace terminal {
namespace {

using namespace std::chrono_literals;
using console::Awaited;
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
        events->wait(keyboard, Awaited::pause_begins, events->now());
        keyboard.clear_key_pressed();
    }
    void wait_pause(Nanos length) {
        const Nanos end = events->now() + length;
        while (!keyboard.key_pressed() && !keyboard.closed() && events->now() < end)
            events->wait(keyboard, Awaited::press, end);
    }
    void pause(Nanos length) {
        begin_pause();
        wait_pause(length);
    }
    // The event source again, on `clock`, held while `held` says so.
    void held_when(std::function<bool()> held, TerminalClock clock) {
        events = std::make_unique<TerminalEvents>(
            fds[0], signals,
            TerminalEvents::Actions{
                .suspend = [] {}, .resumed = [] {}, .resized = [] {}, .held = std::move(held)},
            std::move(clock));
    }
};

TEST_F(PipeTerminal, AWaitReadsEverythingTypedAndABreakBehindKeysComesFirst) {
    type("a\033[Db\r\034left");
    events->wait(keyboard, Awaited::key, std::nullopt);
    EXPECT_EQ(unread(), 0);
    // The break request is there before the keys typed ahead of it are played.
    EXPECT_TRUE(keyboard.break_requested());
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('a'));
    EXPECT_EQ(keyboard.pop(), KeyEvent::special(console::extended::kLeft));
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('b'));
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('\r'));
    EXPECT_EQ(keyboard.size(), 4u);
}

TEST_F(PipeTerminal, APrintsBreakCheckReadsWhatWasTyped) {
    type("x\034");
    events->wait(keyboard, Awaited::break_check, events->now());
    EXPECT_TRUE(keyboard.break_requested());
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('x'));
}

TEST_F(PipeTerminal, AKeyTakenInByABreakCheckJustBeforeAKeyWaitEndsIt) {
    // The console looks, finds no key, checks for a break (which reads the key that has just
    // come), then waits: the wait must not wait for another key.
    type("x");
    events->wait(keyboard, Awaited::break_check, events->now());
    ASSERT_EQ(keyboard.size(), 1u);
    const Nanos start = events->now();
    events->wait(keyboard, Awaited::key, start + 30s);
    EXPECT_LT(events->now() - start, 20s);
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('x'));
}

TEST_F(PipeTerminal, KeysTypedBeforeAPauseAreQueuedAndDoNotEndIt) {
    type("x");
    const Nanos start = events->now();
    pause(120ms);
    EXPECT_GE(events->now() - start, 120ms);
    EXPECT_FALSE(keyboard.key_pressed());
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('x'));
    // A key typed during the next one ends it, and is queued for later.
    begin_pause();
    type("y");
    wait_pause(10s);
    EXPECT_TRUE(keyboard.key_pressed());
    EXPECT_LT(events->now() - start, 5s);
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('y'));
}

// Esc and a key after it that came with a gap longer than the decoder's timeout are two keys,
// however late the game looks: the Esc was read when it came, during the pause.
TEST_F(PipeTerminal, EscTypedAheadInAPauseStaysEscWhenTheNextKeyComesLater) {
    begin_pause();
    type("abc\033");
    wait_pause(10s);
    const auto typed = std::chrono::steady_clock::now();
    // The pause goes on (a key ended it: the game goes on printing, looking at every print).
    while (std::chrono::steady_clock::now() - typed < 2 * KeyDecoder::kTimeout)
        events->wait(keyboard, Awaited::break_check, events->now());
    type("A\r");
    while (keyboard.size() < 6) events->wait(keyboard, Awaited::key, std::nullopt);
    for (char c : std::string_view("abc\033A\r")) EXPECT_EQ(keyboard.pop(), KeyEvent::character(c));
}

TEST_F(PipeTerminal, KeysTakenInByAnotherPathEndTheWaitThatRuns) {
    // The output's wait for a stalled terminal takes keys in from within a key wait (a repaint
    // there, say); the wait is over once it has, though nothing is left for it to read.
    bool stalled_once = false;
    events = std::make_unique<TerminalEvents>(
        fds[0], signals,
        TerminalEvents::Actions{.suspend = [] {},
                                .resumed = [] {},
                                .resized =
                                    [&] {
                                        type("X\r");
                                        stalled_once = true;
                                        events->take_while_stalled(keyboard);
                                    },
                                .held = [] { return false; }});
    os::UndoStack handlers;
    signals.install(handlers);
    ::raise(SIGWINCH);
    events->wait(keyboard, Awaited::key, std::nullopt);
    handlers.unwind();
    EXPECT_TRUE(stalled_once);
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('X'));
    EXPECT_EQ(keyboard.pop(), KeyEvent::character('\r'));
}

TEST_F(PipeTerminal, ALateKeyboardProtocolAnswerIsTakenWhenItComes) {
    int turned_on = 0;
    events = std::make_unique<TerminalEvents>(
        fds[0], signals,
        TerminalEvents::Actions{.suspend = [] {},
                                .resumed = [] {},
                                .resized = [] {},
                                .held = [] { return false; },
                                .keyboard_protocol = [&] { ++turned_on; }});
    EXPECT_FALSE(events->await_keyboard_protocol(keyboard, 1ms));
    // The answer splits no key and ends no pause; it turns the protocol on once.
    begin_pause();
    type("\033[?0u\033[?62;22c");
    const Nanos end = events->now() + 150ms;
    wait_pause(150ms);
    EXPECT_GE(events->now(), end);
    EXPECT_FALSE(keyboard.key_pressed());
    EXPECT_EQ(turned_on, 1);
    type("\033[?0u");
    events->wait(keyboard, Awaited::key, events->now());
    EXPECT_EQ(turned_on, 1);
    EXPECT_TRUE(keyboard.empty());
}

// The start-up query's answer cut after its ESC: the ESC ends no pause and types nothing while
// its rest is on its way. With no rest, it is Esc, once the hold is over.
TEST_F(PipeTerminal, AnAnswerCutAfterItsEscWhileTheQueryIsOpenIsNoKey) {
    EXPECT_FALSE(events->await_keyboard_protocol(keyboard, 0ms));
    begin_pause();
    type("\033");
    wait_pause(3 * KeyDecoder::kTimeout);  // well past a lone Esc's timeout
    EXPECT_FALSE(keyboard.key_pressed());
    type("[?62;22c");
    events->wait(keyboard, Awaited::key, events->now() + 3 * KeyDecoder::kTimeout);
    EXPECT_FALSE(keyboard.key_pressed());
    EXPECT_TRUE(keyboard.empty());
}

TEST_F(PipeTerminal, AnEscTypedWhileTheQueryIsOpenIsKeptForLater) {
    EXPECT_FALSE(events->await_keyboard_protocol(keyboard, 0ms));
    type("\033");
    events->wait(keyboard, Awaited::key, events->now() + 30s);
    EXPECT_EQ(keyboard.pop(), KeyEvent::character(27));
}

TEST_F(PipeTerminal, APasteIsReadInBigReadsAndNoKeyOfItIsDropped) {
    // More than a pipe holds, written from a thread while the game takes the keys: each wait
    // reads what has come, never more than the queue has room for.
    const std::string paste(1 << 20, 'p');
    std::thread writer([&] {
        for (std::size_t at = 0; at < paste.size();) {
            const ssize_t n = ::write(fds[1], paste.data() + at, paste.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::close(fds[1]);
        fds[1] = -1;
    });
    std::size_t keys = 0, waits = 0;
    while (!keyboard.closed()) {
        events->wait(keyboard, Awaited::key, std::nullopt);
        ++waits;
        while (keyboard.pop()) ++keys;
    }
    writer.join();
    EXPECT_EQ(keys, paste.size());
    EXPECT_LT(waits, paste.size() / 256);
}

TEST_F(PipeTerminal, ALoneEscHeldPastThePausesStartCountsForTheTimeItWasPressed) {
    type("\033");
    events->wait(keyboard, Awaited::key,
                 events->now());  // read, and held to tell it from a sequence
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
    events->wait(keyboard, Awaited::key, std::nullopt);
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
        // What was typed before the end is queued all the same.
        if (typed_ahead) {
            EXPECT_EQ(keyboard.pop(), KeyEvent::character('a'));
        }
        EXPECT_TRUE(keyboard.closed());
        EXPECT_LT(events->now(), 5s);
    }
}

// Virtual time for the event source: a sleep (until a time, or without one) jumps 1 ms, a look
// that does not sleep 10 us, and nothing is ever ready. The counts show how a wait spent its
// time.
struct VirtualTime {
    std::chrono::steady_clock::time_point now{};
    int sleeps = 0, looks = 0;

    TerminalClock clock() {
        return {.now = [this] { return now; },
                .sleep =
                    [this](pollfd* fds, nfds_t count, const timespec* timeout) {
                        for (nfds_t i = 0; i < count; ++i) fds[i].revents = 0;
                        const bool look = timeout && timeout->tv_sec == 0 && timeout->tv_nsec == 0;
                        ++(look ? looks : sleeps);
                        now += look ? std::chrono::nanoseconds(10us) : 1ms;
                        return 0;
                    }};
    }
};

// The game is held for the first second of a 1.2 s pause (a terminal too small to show it):
// the game's time stands still meanwhile, the pause then runs its 1.2 s, and the rest of it is
// slept, not spent looking at the clock. Bookkeeping that forgets the time held would take the
// pause's end for past and end it a second early.
TEST_F(PipeTerminal, ThePauseAfterAHoldIsSleptAndLastsItsGameTime) {
    VirtualTime time;
    const auto start = time.now;
    held_when([&] { return time.now < start + 1s; }, time.clock());
    begin_pause();
    const Nanos game_start = events->now();
    wait_pause(1200ms);
    EXPECT_FALSE(keyboard.key_pressed());
    EXPECT_GE(events->now() - game_start, 1200ms);
    EXPECT_GE(time.now - start, 2200ms);
    EXPECT_LT(time.now - start, 2210ms);
    // Slept to its end: never a look without sleeping, not even in its last milliseconds.
    EXPECT_EQ(time.looks, 0);
    EXPECT_GE(time.sleeps, 2000);
}

// A window too small for the game holds its pauses, not a wait for the player: the deadline
// (the idle limit's) ends a key wait while the game is held, unless a key came, which is not
// acted on unseen: the wait then goes on, asleep, until the game can be seen again.
TEST_F(PipeTerminal, AHeldKeyWaitEndsAtItsDeadlineUnlessAKeyCame) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "a key typed while held" : "nothing typed");
        VirtualTime time;
        const auto start = time.now;
        const auto held_for = typed ? 3s : 1h;
        held_when([&] { return time.now < start + held_for; }, time.clock());
        if (typed) type("a");
        const Nanos deadline = events->now() + 2s;
        while (keyboard.empty() && events->now() < deadline)
            events->wait(keyboard, Awaited::key, deadline);
        if (typed) {
            EXPECT_EQ(keyboard.size(), 1u);
            EXPECT_GE(time.now - start, 3s);  // taken once the game is seen again
            EXPECT_LE(time.looks, 250);       // slept through the hold, not looked through
        } else {
            EXPECT_TRUE(keyboard.empty());
            EXPECT_GE(time.now - start, 2s);
            EXPECT_LT(time.now - start, 2010ms);
        }
        keyboard.clear();
    }
}

// A window too small for the game holds its pauses, but the player is waited for all the same:
// time behind the size notice counts to the idle limit, pauses included, and the limit ends the
// game there, asleep until then. Before the window shrinks a pause is the game's time.
TEST_F(PipeTerminal, TheIdleLimitCountsTimeHeldBehindTheSizeNotice) {
    struct Case {
        const char* name;
        std::chrono::seconds held_from, held_until;
        bool line_after;  // a line wait after the pause
        std::chrono::milliseconds ends_at;
    };
    const Case cases[] = {
        {"too small from the start", 0s, 1h, false, 3000ms},
        {"shrunk a second into the pause", 1s, 1h, false, 4000ms},
        // Held 2 s of the limit's 3, then the pause's 3 s, then 1 s of the line wait.
        {"held, then large again", 0s, 2s, true, 6000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualTime time;
        const auto start = time.now;
        held_when(
            [&] { return time.now >= start + c.held_from && time.now < start + c.held_until; },
            time.clock());
        headless::RecordingDisplay display;
        console::Console console(keyboard, *events, display);
        console.set_idle_limit(3s, "idle");
        EXPECT_THROW(
            {
                console.delay_seconds(3);
                if (c.line_after) console.read_line("P");
            },
            console::ProgramEnd);
        EXPECT_NEAR(std::chrono::duration<double>(time.now - start).count(),
                    std::chrono::duration<double>(c.ends_at).count(), 0.06);
        EXPECT_LT(time.looks, 100);  // slept, not looked through
        keyboard.clear();
    }
}

// A terminal on a pty, in raw mode as the game sets it, behind a slow link: bytes arrive at set
// virtual times. A sleep of the event source jumps to the next arrival or its own timeout (a
// millisecond, where its deadline is in the timer, which virtual time does not set off); the
// bytes then go in at the terminal's far end, and the sleep waits until they can be read.
struct SlowLink : testing::Test {
    using Clock = std::chrono::steady_clock;
    int master = -1, slave = -1;
    Clock::time_point now{};
    std::deque<std::pair<Clock::time_point, std::string>> arrivals;
    SignalPipe signals;
    Keyboard keyboard;
    std::unique_ptr<TerminalEvents> events;

    void SetUp() override {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        termios raw{};
        ASSERT_EQ(::tcgetattr(slave, &raw), 0);
        ::cfmakeraw(&raw);
        ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);
        TerminalClock clock{
            .now = [this] { return now; },
            .sleep = [this](pollfd* fds, nfds_t count,
                            const timespec* timeout) { return sleep(fds, count, timeout); }};
        events = std::make_unique<TerminalEvents>(
            slave, signals,
            TerminalEvents::Actions{
                .suspend = [] {}, .resumed = [] {}, .resized = [] {}, .held = [] { return false; }},
            clock);
    }
    void TearDown() override {
        events.reset();
        for (int fd : {master, slave})
            if (fd >= 0) ::close(fd);
    }

    int sleep(pollfd* fds, nfds_t count, const timespec* timeout) {
        for (nfds_t i = 0; i < count; ++i) fds[i].revents = 0;
        const auto until = timeout ? now + std::chrono::seconds(timeout->tv_sec) +
                                         std::chrono::nanoseconds(timeout->tv_nsec)
                                   : now + 1ms;
        if (arrivals.empty() || arrivals.front().first > until) {
            now = until;
            return 0;
        }
        now = arrivals.front().first;
        while (!arrivals.empty() && arrivals.front().first <= now) {
            const std::string& bytes = arrivals.front().second;
            EXPECT_EQ(::write(master, bytes.data(), bytes.size()),
                      static_cast<ssize_t>(bytes.size()));
            arrivals.pop_front();
        }
        pollfd in{slave, POLLIN, 0};
        EXPECT_EQ(::poll(&in, 1, 10'000), 1) << "what went in never reached the terminal";
        return 1;
    }
    // `line` every `gap`, `count` times, from `from` on; then the end marker (if `marker`) and,
    // a moment later, a line for the shell. Returns when the paste's last byte arrives.
    Clock::time_point paste(Clock::time_point from, std::chrono::milliseconds gap, int count,
                            bool marker) {
        auto at = from;
        for (int i = 0; i < count; ++i, at += gap)
            arrivals.emplace_back(at, "touch /tmp/pasted-" + std::to_string(i) + "\r");
        if (marker) arrivals.emplace_back(at, "\033[201~");
        arrivals.emplace_back(at + 10ms, "echo typed after the paste\r");
        return at;
    }
    int unread() const {
        int count = 0;
        ::ioctl(slave, FIONREAD, &count);
        return count;
    }
};

// The game ends early in a paste that goes on arriving: everything up to its end marker is
// the game's, however long the link takes, and nothing of it is left for the shell. Without a
// marker, the paste is over once input has been silent for the paste timeout; a stream that
// never stops is given up at the cap, and what the terminal holds of it goes.
TEST_F(SlowLink, TheRestOfAPasteIsReadToItsEndAtTheEnd) {
    struct Case {
        const char* name;
        std::chrono::milliseconds gap;
        int lines;
        bool marker;
    };
    const Case cases[] = {
        {"two seconds, a line every 100 ms", 100ms, 20, true},
        {"thirty seconds at a slow link's pace", 250ms, 120, true},
        {"bursts with 900 ms between them", 900ms, 10, true},
        {"no end marker", 100ms, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The paste begins, and its first line ends the game.
        arrivals.emplace_back(now, "\033[200~X\r");
        events->wait(keyboard, Awaited::key, std::nullopt);
        ASSERT_FALSE(keyboard.empty());
        keyboard.clear();
        const auto start = now;
        const auto last = paste(start + c.gap, c.gap, c.lines, c.marker);
        events->end_input(keyboard, [] { return false; });
        if (c.marker) {
            EXPECT_EQ(now, last);  // on the marker, not a silence later
            EXPECT_EQ(arrivals.size(), 1u);
            arrivals.clear();
        } else {
            // The line for the shell was still the paste's: silence came only after it.
            EXPECT_EQ(now, last + 10ms + KeyDecoder::kPasteTimeout);
        }
        EXPECT_EQ(unread(), 0);
        keyboard.clear();
    }
}

TEST_F(SlowLink, AStreamThatNeverEndsIsGivenUpAtTheCap) {
    arrivals.emplace_back(now, "\033[200~X\r");
    events->wait(keyboard, Awaited::key, std::nullopt);
    const auto start = now;
    paste(start + 100ms, 100ms, 4000, true);  // six minutes and more
    events->end_input(keyboard, [] { return false; });
    EXPECT_EQ(now - start, TerminalEvents::kPasteRestTime);
    EXPECT_EQ(unread(), 0);
    EXPECT_GT(arrivals.size(), 100u);
}

// A terminal that answers no query. Esc and a key typed a quarter of a second after it are
// those two keys whenever the player types them: while a cut answer could still come, and long
// after. A lone Esc is held for the answer only within the question's time, then no longer
// than any Esc.
TEST_F(SlowLink, OnATerminalThatAnswersNothingEscAndTheNextKeyStayTwoKeys) {
    for (const auto typed_at : {100ms, 600ms, 5000ms}) {
        SCOPED_TRACE(testing::Message()
                     << "typed " << typed_at.count() << " ms after the question");
        TearDown();
        SetUp();
        keyboard.clear();
        const auto asked = now;
        EXPECT_FALSE(events->await_keyboard_protocol(keyboard, KeyDecoder::kTimeout));
        arrivals.emplace_back(asked + typed_at, "abc\033");
        arrivals.emplace_back(asked + typed_at + 250ms, "B");
        arrivals.emplace_back(asked + typed_at + 10s, "\033");
        std::vector<KeyEvent> keys;
        while (keys.size() < 6 && now < asked + typed_at + 20s) {
            events->wait(keyboard, Awaited::key, events->now() + 30s);
            while (const auto key = keyboard.pop()) keys.push_back(*key);
        }
        std::vector<KeyEvent> typed;
        for (char c : std::string_view("abc\033B\033")) typed.push_back(KeyEvent::character(c));
        EXPECT_EQ(keys, typed);
        EXPECT_EQ(now, asked + typed_at + 10s + KeyDecoder::kTimeout);
    }
}

}  // namespace
}  // namespace terminal
