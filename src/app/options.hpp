// The command line: what the player asked for, parsed without touching the terminal, and which
// front end serves the run.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "terminal/capabilities.hpp"

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool plain = false;                       // --plain: text in reading order, no escape codes
    std::optional<std::string> charset = {};  // --charset NAME: the terminal's character set
    std::optional<terminal::ColourMode> colours = {};  // --colors mono|16|256|truecolor
    std::optional<std::string> language = {};          // --lang CODE: one of story::languages()
};

struct ParseResult {
    Options options;
    std::string error;  // one line for standard error; empty when the line was understood
};

// argv without the program name.
ParseResult parse_options(std::span<const std::string_view> arguments);

// What --help prints, and --version.
std::string usage_text();
std::string version_text();

enum class FrontEnd { terminal, plain };

// The terminal front end only where there is a terminal to draw on: plain text when asked for,
// when TERM is unset, empty or "dumb", or when standard output is not a terminal.
FrontEnd choose_front_end(const Options& options, std::optional<std::string_view> term,
                          bool output_is_terminal);

}  // namespace app
