// The command line: what the player asked for, parsed without touching the terminal, and which
// front end serves the run. The options are one table (option_table): the parsing and --help are
// made from it, and a test holds the manual pages' OPTIONS to it. Their words are each
// language's (story::Messages::options), so that a language brings its own.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "story/language.hpp"
#include "story/messages.hpp"
#include "terminal/capabilities.hpp"

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool plain = false;                       // --plain: text in reading order, no escape codes
    std::optional<std::string> charset = {};  // --charset NAME: the terminal's character set
    std::optional<terminal::ColourMode> colours = {};  // --colors mono|16|256|truecolor
    std::optional<std::string> language = {};          // --lang CODE: one of story::languages()
    std::chrono::seconds idle_timeout{0};              // --idle-timeout DURATION; 0: no limit
    bool wait_at_end = false;                          // --wait-at-end: a key after the game's end
};

// One option: every fact of it, once.
struct Option {
    std::array<std::string_view, 2> spellings;       // as --help lists them: "-h", "--help"; or one
    story::OptionWords story::OptionsWords::*words;  // its words, in each language's table
    // Sets what the option stands for; false when `value` is not one the option takes.
    bool (*set)(Options& options, std::string_view value);

    const story::OptionWords& words_in(const story::Language& language) const {
        return language.messages->options.*words;
    }
    bool takes_value() const { return !words_in(story::default_language()).value.empty(); }
};

// Every option, in the order --help lists them.
std::span<const Option> option_table();

struct ParseError {
    enum class Kind { unknown_option, unexpected_word, takes_no_value, takes_value };
    Kind kind;
    std::string subject;             // the option or the word as given
    const Option* option = nullptr;  // takes_value: the option whose value it was
};

struct ParseResult {
    // What was understood, up to the error if there is one; after an error, still the language
    // that --lang asks for further on, so that the error is said in it.
    Options options;
    std::optional<ParseError> error = {};
};

// argv without the program name. "--name=value" and "--name value" alike; "--" ends the options
// (and harkimus takes nothing but options).
ParseResult parse_options(std::span<const std::string_view> arguments);

// One line for standard error, without the newline, in `language`.
std::string error_message(const ParseError& error, const story::Language& language);

// --idle-timeout's value: seconds, or a number with s, m or h after it; at most a day.
std::optional<std::chrono::seconds> parse_duration(std::string_view text);

// The languages as --lang's help lists them, in `language`: "fi (suomi, oletus) tai en
// (English)", each by its own name.
std::string language_list(const story::Language& language);

// What --help prints, and --version, in `language`, code page 437.
std::string usage_text(const story::Language& language);
std::string version_text(const story::Language& language);

enum class FrontEnd { terminal, plain };

// The terminal front end only where there is a terminal to draw on: plain text when asked for,
// when TERM is unset, empty or "dumb", or when standard output is not a terminal.
FrontEnd choose_front_end(const Options& options, std::optional<std::string_view> term,
                          bool output_is_terminal);

}  // namespace app
