// What the picture relies on, from the environment: colours from COLORTERM or the option, and
// erasing in colour everywhere but GNU screen and the few descriptions without it.
#include "terminal/capabilities.hpp"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(Capabilities, FromTheEnvironmentAndTheOption) {
    using enum ColourMode;
    const auto none = std::nullopt;
    struct Case {
        Environment env;
        std::optional<ColourMode> forced;
        ColourMode colours;
        bool bce;
    } cases[] = {
        {{"xterm-256color", none, none, none}, none, ansi16, true},
        {{"xterm-256color", "truecolor", none, none}, none, truecolor, true},
        {{"xterm-kitty", "24bit", none, none}, none, truecolor, true},
        {{"xterm-256color", "truecolor", none, none}, ansi256, ansi256, true},
        {{"xterm", none, none, none}, truecolor, truecolor, true},
        {{"linux", "truecolor", none, none}, none, ansi16, true},   // the console's own palette
        {{"linux", none, none, none}, truecolor, truecolor, true},  // unless asked for
        {{"tmux-256color", none, "/tmp/tmux-0/default,1,0", none}, none, ansi16, true},
        {{"tmux-256color", none, none, none}, none, ansi16, true},
        {{"screen", none, "/tmp/tmux-0/default,1,0", none}, none, ansi16, true},  // tmux
        {{"screen-256color", none, none, "1234.pts-0.host"}, none, ansi16, false},
        {{"screen.xterm-256color", none, none, "1234.pts-0.host"}, none, ansi16, false},
        {{"screen", none, "/tmp/tmux-0/default,1,0", "1234.pts-0.host"}, none, ansi16, false},
        {{"screen", none, none, none}, none, ansi16, false},  // screen over ssh, say
        {{"screen-256color-bce", none, none, "1234.pts-0.host"}, none, ansi16, true},
        {{"vt100", none, none, none}, none, ansi16, false},
        {{"vt220", none, none, none}, none, ansi16, false},
        {{"vte-256color", none, none, none}, none, ansi16, true},
        {{"rxvt-unicode-256color", none, none, none}, none, ansi16, true},
        {{"ansi", none, none, none}, none, ansi16, false},
        {{none, none, none, none}, none, ansi16, true},
        // NO_COLOR set and not empty: no colour, and blanks written (reverse video is not a
        // background an erase fills with); the option still wins.
        {{"xterm-256color", "truecolor", none, none, "1"}, none, mono, false},
        {{"linux", none, none, none, "yes"}, none, mono, false},
        {{"xterm-256color", none, none, none, ""}, none, ansi16, true},
        {{"xterm-256color", none, none, none, "1"}, ansi16, ansi16, true},
        {{"xterm-256color", none, none, none}, mono, mono, false},
        {{"xterm-256color", "16", none, none}, none, ansi16, true},  // COLORTERM names depth only
    };
    for (const Case& c : cases) {
        const Capabilities got = detect_capabilities(c.env, c.forced);
        const std::string what(c.env.term.value_or("(no TERM)"));
        EXPECT_EQ(got.colours, c.colours) << what;
        EXPECT_EQ(got.erases_in_colour, c.bce) << what;
    }
}

// REP only where it was seen to work: xterm and tmux; not where a terminal borrows xterm's name
// without being known to take it, nor in GNU screen, nor on the Linux console.
TEST(Capabilities, RepeatOnlyWhereKnown) {
    const auto none = std::nullopt;
    const auto tmux = "/tmp/tmux-0/default,1,0";
    const auto sty = "1234.pts-0.host";
    struct Case {
        Environment env;
        bool repeats;
    } cases[] = {
        {{"xterm-256color"}, true},
        {{"xterm"}, true},
        {{"xterm", none, none, none, "1"}, true},  // no colour, but REP all the same
        {{"xterm-kitty"}, false},
        {{"xterm-256color", "truecolor", none, none, none, "7600"}, false},  // VTE
        {{"tmux-256color", none, tmux}, true},
        {{"screen", none, tmux}, true},
        {{"xterm-256color", none, tmux}, true},  // inside tmux, whatever TERM says
        {{"screen", none, none, sty}, false},
        {{"xterm-256color", none, none, sty}, false},
        {{"screen", none, tmux, sty}, false},
        {{"screen-256color-bce"}, false},
        {{"linux"}, false},
        {{"vte-256color"}, false},
        {{"rxvt-unicode-256color"}, false},
        {{"dumb"}, false},
        {{none}, false},
    };
    for (const Case& c : cases) {
        const std::string what(c.env.term.value_or("(no TERM)"));
        EXPECT_EQ(detect_capabilities(c.env, std::nullopt).repeats, c.repeats) << what;
    }
}

TEST(Capabilities, ColourModesByName) {
    using enum ColourMode;
    EXPECT_EQ(colour_mode_named("mono"), mono);
    EXPECT_EQ(colour_mode_named("16"), ansi16);
    EXPECT_EQ(colour_mode_named("256"), ansi256);
    EXPECT_EQ(colour_mode_named("truecolor"), truecolor);
    EXPECT_EQ(colour_mode_named("24bit"), truecolor);
    for (std::string_view name : {"", "8", "Truecolor", "mono ", "none"})
        EXPECT_EQ(colour_mode_named(name), std::nullopt) << '"' << name << '"';
}

}  // namespace
}  // namespace terminal
