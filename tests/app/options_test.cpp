// The command line, parsed before anything touches the terminal, and the choice of front end.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "app/parsed.hpp"
#include "app/project.hpp"
#include "console/cp437.hpp"
#include "story/messages.hpp"

namespace app {
namespace {

using terminal::ColourMode;

using test_support::parse;
using test_support::Parsed;

// The parse() helper hands back the options together with an error text, and an empty text means
// the whole line was understood. An empty command line counts as understood.
TEST(Options, UnderstoodForms) {
    EXPECT_TRUE(parse({}).error.empty());
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"-h"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
    EXPECT_TRUE(parse({"--plain"}).options.plain);
    // Plain output does not bring waiting at the end along with it; that takes its own option, as
    // the next line checks beside --lang.
    EXPECT_FALSE(parse({"--plain"}).options.wait_at_end);
    EXPECT_TRUE(parse({"--lang", "en", "--wait-at-end"}).options.wait_at_end);
    EXPECT_EQ(parse({"--charset", "ISO-8859-15"}).options.charset, "ISO-8859-15");
    EXPECT_EQ(parse({"--charset=CP850"}).options.charset, "CP850");
    EXPECT_EQ(parse({"--colors", "256"}).options.colours, ColourMode::ansi256);
    EXPECT_EQ(parse({"--colors=truecolor"}).options.colours, ColourMode::truecolor);
    // The second spelling of the option has to reach the same field as --colors.
    EXPECT_EQ(parse({"--colours", "16"}).options.colours, ColourMode::ansi16);
    EXPECT_EQ(parse({"--colors", "mono"}).options.colours, ColourMode::mono);
    const Parsed both = parse({"--plain", "--charset", "UTF-8"});
    EXPECT_TRUE(both.error.empty());
    EXPECT_TRUE(both.options.plain);
}

// A missing value (`--charset` last on the line) and an empty one (`--charset=`) both fail, as
// does a value given to an option that takes none. The last row puts a good option first, so
// parsing must go on past it to find the bad one.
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
        const Parsed r = parse(arguments);
        EXPECT_FALSE(r.error.empty()) << arguments.front();
        // An error has to stay on one line, so a message must not contain a line break.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// A word that is no option is called what it is, not an unknown option.
TEST(Options, AStrayWordIsNotAnUnknownOption) {
    EXPECT_EQ(parse({"game"}).error,
              "unexpected word \"game\": harkimus takes options only (try --help)");
    // A lone "-" counts as a stray word although it starts like an option, while "-x" below is an
    // unknown option.
    EXPECT_EQ(parse({"--plain", "-"}).error,
              "unexpected word \"-\": harkimus takes options only (try --help)");
    EXPECT_EQ(parse({"--nope"}).error, "unknown option --nope (try --help)");
    EXPECT_EQ(parse({"-x"}).error, "unknown option -x (try --help)");
}

// The phrases are looked up as unbroken strings, so rewording the English help, or wrapping a line
// inside one of them, fails here.
TEST(Options, TheHelpNamesTheBreakKeyAndFitsAnyTerminal) {
    const std::string help = usage_text(*story::find_language("en"));
    EXPECT_NE(help.find("Ctrl-\\"), std::string::npos);
    EXPECT_NE(help.find("Ctrl-4"), std::string::npos);
    EXPECT_NE(help.find("Exit status"), std::string::npos);
    EXPECT_NE(help.find("X quits"), std::string::npos);
    EXPECT_NE(help.find("man 6 harkimus"), std::string::npos);
    EXPECT_NE(help.find("NO_COLOR"), std::string::npos);
    std::size_t start = 0;
    // Walks the help line by line: `end` is the next line break and `start` the character after
    // the previous one, so `end - start` is the width without the break. Text after the last break
    // would not be measured. The limit of 79 leaves one column free on a terminal of 80.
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
    // The terminal front end needs all three: no --plain, a TERM that is set, not empty and not
    // "dumb", and a tty. Each of the later rows spoils just one of these, so a failure points at
    // the condition that broke.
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

namespace app {
namespace {

// The result of the lookup is dereferenced unchecked, here and in finnish(), so both codes must
// stay in the story's table of languages.
const story::Language& english() {
    return *story::find_language("en");
}
const story::Language& finnish() {
    return *story::find_language("fi");
}

// Each spelling of each option of the table, its value after a blank and after "=": what one
// spelling sets, every other sets too.
TEST(OptionTable, EverySpellingInBothFormsSetsTheSame) {
    // A value each option takes, and what it sets, compared as the options it gives.
    const std::map<std::string_view, std::string_view> value_of = {
        {"--charset", "CP850"}, {"--colors", "256"}, {"--lang", "en"}, {"--idle-timeout", "2m"}};
    // Collects one result per spelling and form, then compares them all with the first. An option
    // with two long spellings and a value gives four results: two with the value as a separate
    // argument and two joined by "=".
    for (const Option& option : option_table()) {
        std::vector<ParseResult> results;
        for (std::string_view spelling : option.spellings) {
            // An option's list of spellings can hold empty entries, which are not spellings and
            // would otherwise be parsed as an empty argument.
            if (spelling.empty()) continue;
            SCOPED_TRACE(spelling);
            if (!option.takes_value()) {
                results.push_back(parse_options(std::vector{spelling}));
                continue;
            }
            // The value is looked up under the option's first spelling, and at() throws if there
            // is none. A new option that takes a value therefore needs a row in `value_of`, or
            // this test fails.
            const std::string_view value = value_of.at(option.spellings[0]);
            results.push_back(parse_options(std::vector{spelling, value}));
            // The "=" form is tried for long spellings only; a short one is tested just with its
            // value as the next argument.
            if (spelling.starts_with("--")) {
                const std::string joined = std::string(spelling) + "=" + std::string(value);
                // The element type is spelt out because `std::vector{joined}` would deduce a
                // vector of std::string. The view points into `joined`, which therefore has to be
                // a named string that lives through the call.
                results.push_back(parse_options(std::vector<std::string_view>{joined}));
            }
        }
        // Stops the test here if nothing was collected, since results.front() below needs at least
        // one element.
        ASSERT_FALSE(results.empty());
        for (const ParseResult& r : results) {
            EXPECT_FALSE(r.error.has_value()) << option.spellings[0];
            const Options& a = r.options;
            const Options& b = results.front().options;
            // The fields are compared one by one, so a field added to Options must be added here
            // and in the check below, or a difference in it goes unnoticed.
            EXPECT_TRUE(a.help == b.help && a.version == b.version && a.plain == b.plain &&
                        a.charset == b.charset && a.colours == b.colours &&
                        a.language == b.language && a.idle_timeout == b.idle_timeout &&
                        a.wait_at_end == b.wait_at_end)
                << option.spellings[0];
            // Equal results prove little if every spelling is ignored alike, so each must also
            // differ from the defaults somewhere. The values in `value_of` must therefore not be
            // defaults: "2m" works for --idle-timeout, while "0" would fail here because the
            // default is zero seconds.
            EXPECT_FALSE(a.help == Options{}.help && a.version == Options{}.version &&
                         a.plain == Options{}.plain && a.charset == Options{}.charset &&
                         a.colours == Options{}.colours && a.language == Options{}.language &&
                         a.idle_timeout == Options{}.idle_timeout &&
                         a.wait_at_end == Options{}.wait_at_end)
                << option.spellings[0] << " sets nothing";
        }
    }
}

TEST(OptionTable, EachSpellingOnceAndWordsInEveryLanguage) {
    std::set<std::string_view> spellings;
    for (const Option& option : option_table()) {
        for (std::string_view s : option.spellings)
            if (!s.empty()) {
                // insert() reports false in `second` when the spelling is already in the set,
                // whether it came from another option or from the same one.
                EXPECT_TRUE(spellings.insert(s).second) << s << " twice";
            }
        // A language's table that leaves an option's words out fails here.
        for (const story::Language& language : story::languages()) {
            SCOPED_TRACE(std::string(option.spellings[0]) + " in " + std::string(language.code));
            const story::OptionWords& words = option.words_in(language);
            EXPECT_FALSE(words.help.empty());
            // A value's name must be there exactly when the option takes a value: a name on a
            // plain switch is as wrong as a missing one.
            EXPECT_EQ(words.value.empty(), !option.takes_value());
            // What the value must be is said by every language or by none (--lang's codes).
            EXPECT_EQ(words.takes.empty(), option.words_in(finnish()).takes.empty());
        }
    }
    // Makes sure the two helpers give different languages; otherwise the comparison with Finnish
    // above would show nothing for English.
    EXPECT_NE(english().code, finnish().code);
}

TEST(Options, TheDoubleDashEndsTheOptions) {
    EXPECT_EQ(parse({"--"}).error, "");
    const Parsed before = parse({"--plain", "--"});
    EXPECT_EQ(before.error, "");
    EXPECT_TRUE(before.options.plain);
    // After it every argument is a word, and harkimus takes none.
    EXPECT_EQ(parse({"--", "--plain"}).error,
              "unexpected word \"--plain\": harkimus takes options only (try --help)");
    // Only the first "--" ends the options. The second is already past that point and is reported
    // as a word.
    EXPECT_EQ(parse({"--", "--"}).error,
              "unexpected word \"--\": harkimus takes options only (try --help)");
    EXPECT_EQ(parse({"--", "game"}).error,
              "unexpected word \"game\": harkimus takes options only (try --help)");
}

// Zero seconds is both the default and a value that may be given outright, so the result alone
// does not tell the two apart. "-0" is refused all the same, although its number would be zero.
TEST(Options, IdleTimeoutAndWaitAtEnd) {
    EXPECT_EQ(parse({}).options.idle_timeout, std::chrono::seconds(0));
    EXPECT_FALSE(parse({}).options.wait_at_end);
    EXPECT_TRUE(parse({"--wait-at-end"}).options.wait_at_end);
    EXPECT_EQ(parse({"--wait-at-end=yes"}).error, "option --wait-at-end takes no value");
    EXPECT_EQ(parse({"--idle-timeout", "90"}).options.idle_timeout, std::chrono::seconds(90));
    EXPECT_EQ(parse({"--idle-timeout=0"}).options.idle_timeout, std::chrono::seconds(0));
    for (const auto& arguments :
         std::vector<std::vector<std::string_view>>{{"--idle-timeout"},
                                                    {"--idle-timeout", "soon"},
                                                    {"--idle-timeout=-1"},
                                                    {"--idle-timeout=-0"},
                                                    {"--idle-timeout", "-0"}}) {
        EXPECT_EQ(parse(arguments).error,
                  "option --idle-timeout takes seconds, or a number with s, m or h, at most 24 h")
            << arguments.back();
    }
}

TEST(Duration, SecondsOrAUnit) {
    using std::chrono::seconds;
    // The limit is inclusive: 1440m is 1440 * 60 = 86400 seconds and passes, while 1441m is 86460
    // and does not. The two huge rows guard against overflow: the first does not fit in 64 bits at
    // all, and the second fits as a number but not once multiplied by 3600 for hours.
    const std::pair<std::string_view, std::optional<seconds>> cases[] = {
        {"0", seconds(0)},
        {"1", seconds(1)},
        {"90", seconds(90)},
        {"007", seconds(7)},
        {"30s", seconds(30)},
        {"15m", seconds(900)},
        {"2h", seconds(7200)},
        {"24h", seconds(86400)},
        {"1440m", seconds(86400)},
        {"86400", seconds(86400)},
        // At most a day; nothing but digits and one unit.
        {"86401", std::nullopt},
        {"25h", std::nullopt},
        {"1441m", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"9223372036854775807h", std::nullopt},
        {"", std::nullopt},
        {"m", std::nullopt},
        {"-5", std::nullopt},
        {"-0", std::nullopt},
        {"-0s", std::nullopt},
        {"-00m", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1.5h", std::nullopt},
        {"5d", std::nullopt},
        {"5M", std::nullopt},
        {"5mm", std::nullopt},
        {"1h30m", std::nullopt},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(parse_duration(text), want) << '"' << text << '"';
}

// --help in each language: every option of the table with its value's name, the exit statuses,
// what becomes of keys typed past the end, the bug-report address and the home page last; no
// line wider than a terminal.
TEST(Help, InEachLanguageFromTheTable) {
    for (const story::Language& language : story::languages()) {
        SCOPED_TRACE(language.code);
        const std::string help = usage_text(language);
        for (const Option& option : option_table()) {
            // Builds the heading as the help prints it: two blanks, the spellings joined by ", ",
            // then the value's name, as in "  --colors, --colours NAME" if those are the spellings
            // in that order.
            std::string heading;
            for (std::string_view s : option.spellings)
                if (!s.empty()) heading += (heading.empty() ? "  " : ", ") + std::string(s);
            if (option.takes_value()) heading += " " + std::string(option.words_in(language).value);
            // The words beside it, or below it when it is too long for their column.
            EXPECT_TRUE(help.find("\n" + heading + "  ") != std::string::npos ||
                        help.find("\n" + heading + "\n ") != std::string::npos)
                << heading;
            const std::string_view words = option.words_in(language).help;
            // Only the start of the words is looked for, since a line break may come further on.
            // The piece is at most 20 characters and stops before a "{}", which the help replaces
            // with other text; without a "{}" find() gives npos and the 20 applies.
            EXPECT_NE(help.find(words.substr(0, std::min<std::size_t>(20, words.find("{}")))),
                      std::string::npos)
                << heading;
        }
        // --lang's words list every language by its code and its own name, the default marked,
        // wherever the lines are broken.
        std::string flat;
        // Squeezes each run of blanks and line breaks into one blank: a blank is kept only if
        // `flat` does not already end in one. An entry broken across an indented line, "en\n
        // (Name)", thus becomes "en (Name)" and can be found whole.
        for (const char c : help)
            if (!(c == ' ' || c == '\n') || !(flat.ends_with(' ') || flat.ends_with('\n')))
                flat += c == '\n' ? ' ' : c;
        for (const story::Language& listed : story::languages()) {
            std::string entry = std::string(listed.code) + " (" + std::string(listed.name);
            // The default is recognised by address, so default_language() must return the very
            // object that languages() lists, not a copy. Its entry reads "code (name, mark)", with
            // the mark in the language of the help, not in that of the entry.
            if (&listed == &story::default_language())
                (entry += ", ") += language.messages->default_mark;
            EXPECT_NE(flat.find(entry + ")"), std::string::npos) << entry;
        }
        // A "{}" left in the text would mean that a message was printed without its value filled
        // in.
        EXPECT_EQ(help.find("{}"), std::string::npos);
        for (std::string_view status : {": 0", "; 1", "; 2"})
            EXPECT_NE(help.find(status), std::string::npos) << status;
        // Pins the order of the last two lines and that nothing follows them, not even an empty
        // line.
        EXPECT_TRUE(help.ends_with(
            story::fill(language.messages->bug_report, {project::kBugAddress}) + "\n" +
            story::fill(language.messages->home_page, {project::kHomePage}) + "\n"));
        // The message is searched for exactly as the table holds it, so the help must print it
        // without breaking its lines anew.
        EXPECT_NE(help.find(language.messages->typed_past_end), std::string::npos);
        std::size_t start = 0;
        // The help is in code page 437, one byte to a character, so the byte count is also the
        // width in columns, even for Finnish letters.
        for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    }
    using console::literals::operator""_cp437;
    EXPECT_TRUE(usage_text(finnish()).starts_with("Käyttö: harkimus [VALITSIN]..."_cp437));
    EXPECT_TRUE(usage_text(english()).starts_with("Usage: harkimus [OPTION]..."));
    // The line break inside the expected text fixes where the English help wraps this sentence.
    EXPECT_NE(usage_text(english()).find("2 for an option\nnot understood"), std::string::npos);
}

TEST(Version, TheVersionThenCopyrightAndLicence) {
    for (const story::Language& language : story::languages()) {
        const std::string version = version_text(language);
        // The line break right after the number makes the first line exactly the name and version,
        // with nothing added behind them.
        EXPECT_TRUE(version.starts_with("harkimus " + std::string(project::kVersion) + "\n"))
            << version;
        const std::string copyright = "(C) " + std::string(project::kCopyrightYear) + " " +
                                      std::string(project::kCopyrightHolder) + "\n";
        EXPECT_NE(version.find(copyright), std::string::npos) << version;
        EXPECT_NE(version.find("MIT"), std::string::npos) << version;
        EXPECT_NE(version.find("1998 Virpakkostudiotehdas"), std::string::npos) << version;
    }
}

// The errors in Finnish too, each naming what it is about.
TEST(Options, ErrorsInTheRunsLanguage) {
    using console::literals::operator""_cp437;
    const std::pair<std::vector<std::string_view>, std::string_view> cases[] = {
        {{"--nope"}, "tuntematon valitsin --nope (katso --help)"_cp437},
        {{"peli"},
         "ylimääräinen sana \"peli\": harkimus hyväksyy vain valitsimia (katso --help)"_cp437},
        {{"--plain=1"}, "valitsin --plain ei salli arvoa"_cp437},
        {{"--colours", "8"},
         "valitsimen --colours arvon pitää olla mono, 16, 256 tai truecolor"_cp437},
        {{"--lang", "sv"}, "valitsimen --lang arvon pitää olla jokin näistä: fi, en"_cp437},
    };
    // parse_options() is called directly because the error itself is needed, not a finished text:
    // error_message() puts it into words afterwards, in whichever language it is given. That lets
    // a language named later on the command line still apply to an earlier error.
    for (const auto& [arguments, want] : cases) {
        const ParseResult r = parse_options(arguments);
        // Ends the test if there is no error, because the next line dereferences it.
        ASSERT_TRUE(r.error.has_value()) << arguments.front();
        EXPECT_EQ(error_message(*r.error, finnish()), want);
    }
}

}  // namespace
}  // namespace app
