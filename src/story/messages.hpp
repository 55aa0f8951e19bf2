// The program's own words, apart from the story's: what --help and --version say around the
// options' own words, the errors and warnings of the command line, and the notice of a terminal
// too small for the picture. One table per language (finnish_messages.hpp,
// english_messages.hpp), beside the story's texts; front ends and start-up take their words
// from here and write none of their own. Code page 437 texts, "{}" where a value goes (fill).
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace story {

struct Messages {
    // --help, in its order: the usage line and what the game is; the heading of the options
    // (whose own words are the options table's); the keys; what becomes of keys typed past the
    // end; the exit statuses; where to read more, the bug-report address and the home page.
    std::string_view usage, about, options_heading, keys, typed_past_end, exit_status;
    std::string_view manual, bug_report, home_page;  // "{}": the address, the page
    // --version, after "harkimus VERSION": the copyright of the port ("{}": its holder) and of
    // the story, and the licence.
    std::string_view copyright, story_copyright, licence;

    // The command line's errors: "{}" the option or word, then what its value must be.
    std::string_view unknown_option, unexpected_word, takes_no_value, takes_value;
    std::string_view one_of;  // "{}": the codes of the languages, for --lang's value
    // "{}": the character set named that the C library does not know.
    std::string_view unknown_charset;
    // "{}": what went wrong, as the C library says it.
    std::string_view cannot_write;
    std::string_view unexpected_error;
    // The terminal front end asked to draw where there is no terminal.
    std::string_view not_a_terminal;
    // --wait-at-end: the note below the picture once the game has ended.
    std::string_view end_note;

    // The size notice, from the fullest wording to the shortest, each a few sentences ("" for
    // none): "{}" is the terminal's size now, as 70x20.
    std::array<std::array<std::string_view, 3>, 3> size_notice;
};

// `pattern` with each "{}" replaced by the next of `values` in turn.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace story
