// The program's own words in English. Internal to the story: languages.hpp gives each language
// its table.
#pragma once

#include "console/cp437.hpp"
#include "story/messages.hpp"

namespace story {

using console::literals::operator""_cp437;

// clang-format off
inline constexpr Messages kEnglishMessages{
.usage = "Usage: harkimus [OPTION]..."_cp437,
.about = "Harkimus - Tekstiseikkailusarja OSA II: a Finnish text adventure from 1998,\n"
         "played on an emulated 80x25 colour text screen, in Finnish or in English."_cp437,
.options_heading = "Options:"_cp437,
.keys = "Keys:\n"
        "  Type the letter of a menu option in capitals (Caps Lock on) and press Enter.\n"
        "  X quits from any scene, through the credits.\n"
        "  Backspace or Left arrow erases a character, Esc the whole line.\n"
        "  Ctrl-\\ is the break key: it ends the game at once (Ctrl-4 sends the same\n"
        "  byte where \\ needs AltGr). Ctrl-C is an ordinary key here."_cp437,
.typed_past_end = "Keys typed ahead at the end: any key the game has already read when it ends is\n"
                  "dropped, never passed to the shell; keys typed after it has stopped reading go\n"
                  "to the shell, as with any program."_cp437,
.exit_status = "Exit status: 0 when the game ends, by the game or by the break key; 1 when\n"
               "--help or --version cannot write, or the game cannot start; 2 for an option\n"
               "not understood."_cp437,
.options = {
    .plain = {"", "plain text in reading order, for pipes, transcripts and screen readers (also "
                  "when TERM is dumb or unset, or when output is not a terminal)"_cp437, ""},
    .charset = {"NAME"_cp437, "the terminal's character set (default: the locale's)"_cp437,
                "a character set name"_cp437},
    .colours = {"MODE"_cp437,
                "mono, 16, 256 or truecolor (default: none where NO_COLOR is set and not empty, "
                "else from COLORTERM)"_cp437,
                "mono, 16, 256 or truecolor"_cp437},
    .lang = {"CODE"_cp437, "the game's language: {}; without it, the locale's (LANGUAGE, "
                           "LC_ALL, LC_MESSAGES, LANG)"_cp437, ""},
    .idle_timeout = {"DURATION"_cp437,
                     "end the game after so long without a key: seconds, or a number with s, m "
                     "or h, at most 24\u00A0h (default 0: never)"_cp437,
                     "seconds, or a number with s, m or h, at most 24 h"_cp437},
    .wait_at_end = {"", "wait for a key after the game has ended, so that its last picture "
                        "stays in view (in a window that closes with the game)"_cp437, ""},
    .help = {"", "show this help and exit"_cp437, ""},
    .version = {"", "show the version and exit"_cp437, ""},
},
.default_mark = "the default"_cp437,
.list_or = "or"_cp437,
.manual = "More in the manual page: man 6 harkimus"_cp437,
.bug_report = "Report bugs to: {}"_cp437,
.home_page = "harkimus home page: <{}>"_cp437,
.copyright = "Copyright (C) {} {}"_cp437,
.story_copyright = "The story, its texts and its title: (C) 1998 Virpakkostudiotehdas, freeware."_cp437,
.licence = "The port's code is under the MIT licence: you may copy, change and share it.\n"
           "There is NO WARRANTY, to the extent permitted by law."_cp437,

.unknown_option = "unknown option {} (try --help)"_cp437,
.unexpected_word = "unexpected word \"{}\": harkimus takes options only (try --help)"_cp437,
.takes_no_value = "option {} takes no value"_cp437,
.takes_value = "option {} takes {}"_cp437,
.one_of = "one of {}"_cp437,
.unknown_charset = "unknown character set \"{}\", using UTF-8"_cp437,
.cannot_write = "cannot write to standard output: {}"_cp437,
.unexpected_error = "unexpected error"_cp437,
.not_a_terminal = "output is not a terminal; the terminal front end will not draw on it"_cp437,
.end_note = "The game is over. Press any key to leave."_cp437,
.idle_end = "Nothing was typed for {}, so the game has ended."_cp437,

.size_notice = {{
    {"Please make the terminal window at least 80x24 characters (now\u00A0{})."_cp437,
     "The game carries on once the terminal is large enough."_cp437,
     "To quit, press Ctrl-\\ or Ctrl-4."_cp437},
    {"The terminal window is too small ({}); 80x24 is needed."_cp437, "Quit: Ctrl-\\ or Ctrl-4."_cp437, ""},
    {"Needs 80x24."_cp437, "Quit: Ctrl-\\"_cp437, ""},
}},
};
// clang-format on

}  // namespace story
