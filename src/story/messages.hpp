// The program's own words, apart from the story's: what --help and --version say, the options'
// own words among them, the errors and warnings of the command line, and the notice of a
// terminal too small for the picture. One table per language (finnish_messages.hpp,
// english_messages.hpp), beside the story's texts; front ends and start-up take their words
// from here and write none of their own. Code page 437 texts, "{}" where a value goes (fill).
#pragma once

#include <array>
#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

namespace story {

// An option's words: the name of its value in --help ("NAME"; empty for an option that takes
// none), what it does, and what its value must be, for the error (empty: one of the languages'
// codes). "{}" in --lang's help is the list of languages (app/options.cpp).
struct OptionWords {
    std::string_view value, help, takes;
};

// Every option's words, one member an option of app/options.cpp's table.
struct OptionsWords {
    OptionWords plain, charset, colours, lang, idle_timeout, wait_at_end, help, version;
};

struct Messages {
    // --help, in its order: the usage line and what the game is; the heading of the options
    // (whose own words are the options table's); the keys; what becomes of keys typed past the
    // end; the exit statuses; where to read more, the bug-report address and the home page.
    std::string_view usage, about, options_heading, keys, typed_past_end, exit_status;
    OptionsWords options;
    // --lang's list of the languages in its help, "fi (suomi, the default) or en (English)":
    // what marks the default, and the word before the last of the list.
    std::string_view default_mark, list_or;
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
    // --idle-timeout: the line that says why the game ended; "{}" is the limit, as "15 min".
    std::string_view idle_end;

    // The size notice, from the fullest wording to the shortest, each a few sentences ("" for
    // none): "{}" is the terminal's size now, as 70x20.
    std::array<std::array<std::string_view, 3>, 3> size_notice;
};

// `pattern` with each "{}" replaced by the next of `values` in turn.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// The idle limit's line, with the limit in the unit it was most likely given in: "45 s",
// "15 min", "2 h" (the same in Finnish and English).
std::string idle_end_line(const Messages& words, std::chrono::seconds limit);

}  // namespace story
