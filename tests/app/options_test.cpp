// The command line, parsed before anything touches the terminal, and the choice of front end.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace app {
namespace {

using terminal::ColourMode;

ParseResult parse(std::vector<std::string_view> arguments) {
    return parse_options(arguments);
}

TEST(Options, UnderstoodForms) {
    EXPECT_TRUE(parse({}).error.empty());
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"-h"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
    EXPECT_TRUE(parse({"--plain"}).options.plain);
    EXPECT_FALSE(parse({"--plain"}).options.wait_at_end);
    EXPECT_TRUE(parse({"--lang", "en", "--wait-at-end"}).options.wait_at_end);
    EXPECT_EQ(parse({"--charset", "ISO-8859-15"}).options.charset, "ISO-8859-15");
    EXPECT_EQ(parse({"--charset=CP850"}).options.charset, "CP850");
    EXPECT_EQ(parse({"--colors", "256"}).options.colours, ColourMode::ansi256);
    EXPECT_EQ(parse({"--colors=truecolor"}).options.colours, ColourMode::truecolor);
    EXPECT_EQ(parse({"--colours", "16"}).options.colours, ColourMode::ansi16);
    EXPECT_EQ(parse({"--colors", "mono"}).options.colours, ColourMode::mono);
    const ParseResult both = parse({"--plain", "--charset", "UTF-8"});
    EXPECT_TRUE(both.error.empty());
    EXPECT_TRUE(both.options.plain);
}

TEST(Options, WhatIsNotUnderstoodIsOneLineOfError) {
    for (const auto& arguments :
         std::vector<std::vector<std::string_view>>{{"--helpme"},
                                                    {"-x"},
                                                    {"game"},
                                                    {"--charset"},
                                                    {"--charset="},
                                                    {"--colors", "8"},
                                                    {"--colors"},
                                                    {"--plain=yes"},
                                                    {"--wait-at-end=yes"},
                                                    {"--plain", "--nope"}}) {
        const ParseResult r = parse(arguments);
        EXPECT_FALSE(r.error.empty()) << arguments.front();
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// A word that is no option is called what it is, not an unknown option.
TEST(Options, AStrayWordIsNotAnUnknownOption) {
    EXPECT_EQ(parse({"game"}).error,
              "unexpected word \"game\": harkimus takes options only (try --help)");
    EXPECT_EQ(parse({"--plain", "-"}).error,
              "unexpected word \"-\": harkimus takes options only (try --help)");
    EXPECT_EQ(parse({"--nope"}).error, "unknown option --nope (try --help)");
    EXPECT_EQ(parse({"-x"}).error, "unknown option -x (try --help)");
}

TEST(Options, TheHelpNamesTheBreakKeyAndFitsAnyTerminal) {
    const std::string help = usage_text();
    EXPECT_NE(help.find("Ctrl-\\"), std::string::npos);
    EXPECT_NE(help.find("Ctrl-4"), std::string::npos);
    EXPECT_NE(help.find("Exit status"), std::string::npos);
    EXPECT_NE(help.find("X quits"), std::string::npos);
    EXPECT_NE(help.find("man 6 harkimus"), std::string::npos);
    EXPECT_NE(help.find("NO_COLOR"), std::string::npos);
    std::size_t start = 0;
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
}

TEST(FrontEnd, TheTerminalOnlyWhereThereIsOneToDrawOn) {
    const Options plain{.plain = true};
    struct Case {
        Options options;
        std::optional<std::string_view> term;
        bool tty;
        FrontEnd want;
    };
    const Case cases[] = {
        {{}, "xterm-256color", true, FrontEnd::terminal},
        {{}, "linux", true, FrontEnd::terminal},
        {plain, "xterm", true, FrontEnd::plain},
        {{}, "dumb", true, FrontEnd::plain},
        {{}, "", true, FrontEnd::plain},
        {{}, std::nullopt, true, FrontEnd::plain},
        {{}, "xterm", false, FrontEnd::plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_front_end(c.options, c.term, c.tty), c.want)
            << c.term.value_or("(unset)") << (c.tty ? " tty" : " not a tty");
}

}  // namespace
}  // namespace app
