// The signals of a run, raised in this process: what each kind is noted as, the ones that end
// the process after the game, the ones left alone, and the crash handler's reset.
#include "posix/signals.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace os {
namespace {

using Handler = void (*)(int);

Handler handler_of(int signo) {
    struct sigaction now {};
    ::sigaction(signo, nullptr, &now);
    return now.sa_handler;
}

TEST(Signals, EachKindIsNotedAsWhatItMeans) {
    struct Case {
        int signo;
        bool break_key;
        bool suspend;
        bool resize;
        bool ends_process;
    } cases[] = {
        {SIGTERM, true, false, false, false},  {SIGQUIT, true, false, false, false},
        {SIGUSR1, true, false, false, true},   {SIGXCPU, true, false, false, true},
        {SIGRTMIN, true, false, false, true},  {SIGRTMAX, true, false, false, true},
        {SIGTTOU, false, true, false, false},  {SIGTTIN, false, true, false, false},
        {SIGTSTP, false, true, false, false},  {SIGWINCH, false, false, true, false},
        {SIGIO, false, false, false, false},  // ignored: the process lives on
        {SIGPIPE, false, false, false, false},
    };
    for (const Case& c : cases) {
        const Handler before = handler_of(c.signo);
        SignalPipe signals;
        {
            UndoStack undo;
            signals.install(undo);
            ASSERT_EQ(::raise(c.signo), 0);
            const SignalsSeen seen = signals.take();
            EXPECT_EQ(seen.break_key, c.break_key) << c.signo;
            EXPECT_EQ(seen.suspend, c.suspend) << c.signo;
            EXPECT_EQ(seen.resize, c.resize) << c.signo;
            // Once everything is undone: the process ends by the signal, or returns.
            const auto ends_as = [&c](int status) {
                return c.ends_process ? testing::KilledBySignal(c.signo)(status)
                                      : testing::ExitedWithCode(0)(status);
            };
            EXPECT_EXIT(
                {
                    signals.end_by_ending_signal();
                    std::exit(0);
                },
                ends_as, "")
                << c.signo;
        }
        EXPECT_EQ(handler_of(c.signo), before) << c.signo << ": not put back";
    }
}

// The first signal to end the game decides how the process ends: a break that came first
// leaves the exit status the game's.
TEST(Signals, TheFirstToEndTheGameDecides) {
    SignalPipe signals;
    UndoStack undo;
    signals.install(undo);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGUSR2), 0);
    EXPECT_TRUE(signals.take().break_key);
    EXPECT_EXIT(
        {
            signals.end_by_ending_signal();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Once the terminal is handed back, a signal key typed right behind the break ends nothing:
// the process ends as it meant to. (SIGTSTP is held off too; a stop cannot be shown to fail
// here without a child left stopped.)
TEST(Signals, TheTerminalsKeysHeldOffAtTheEndEndNothing) {
    EXPECT_EXIT(
        {
            hold_terminal_signals();
            ::raise(SIGQUIT);
            ::raise(SIGINT);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Whoever started the game with a signal ignored (nohup, trap '' USR1) asked for that.
TEST(Signals, OneIgnoredAtStartStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    ASSERT_EQ(::sigaction(SIGUSR1, &ignore, &old), 0);
    {
        SignalPipe signals;
        UndoStack undo;
        signals.install(undo);
        ASSERT_EQ(::raise(SIGUSR1), 0);
        EXPECT_FALSE(signals.take().break_key);
    }
    struct sigaction now {};
    ::sigaction(SIGUSR1, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::sigaction(SIGUSR1, &old, nullptr);
}

// A crash writes the armed reset and then ends the process by its own signal.
TEST(Signals, ACrashWritesTheResetThenDiesByItsSignal) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    SignalPipe signals;
    UndoStack undo;
    signals.install(undo);
    EXPECT_EXIT(
        {
            arm_crash_restore(-1, fds[1], std::nullopt, "reset", false);
            ::raise(SIGBUS);
            std::exit(0);
        },
        testing::KilledBySignal(SIGBUS), "");
    char buffer[16] = {};
    ::close(fds[1]);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(::read(fds[0], buffer, sizeof buffer))),
              "reset");
    ::close(fds[0]);
}

}  // namespace
}  // namespace os
