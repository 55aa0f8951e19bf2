// The language of a run: --lang, else the locale's, else Finnish.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/language.hpp"

namespace app {

// The variables that name the language of a program's messages; nullopt where unset.
struct LocaleEnvironment {
    std::optional<std::string_view> language = {}, lc_all = {}, lc_messages = {}, lang = {};
};

// The language of `tag` ("en", "en_GB.UTF-8", "fi-FI", "EN"): its code is what comes before the
// first "_", "-", "." or "@", in any case. nullptr for a language the game does not speak, and
// for C and POSIX, which name none.
const story::Language* language_of_tag(std::string_view tag);

// `option` (--lang) when given. Else, as gettext has it: the messages' locale is the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty, and C when none is. Unless that locale
// is C or POSIX, the first entry of LANGUAGE, a colon-separated list of preferences, that names
// a language the game speaks: the others are passed over. Else the language of the messages'
// locale when the game speaks it. Else the default, Finnish: for C, POSIX, nothing set, or a
// language the game does not speak. (Like glibc, C.UTF-8 does not count as C here.)
const story::Language& choose_language(std::optional<std::string_view> option,
                                       const LocaleEnvironment& environment);

// The locales, in UTF-8, in which the C library may say its own words (strerror) in `language`,
// the likeliest first: the messages' locale where it is of that language ("fi_FI" of
// "fi_FI.ISO-8859-15@euro"), then the language's code with itself as the country ("fi_FI").
// Whichever is installed serves; where none is, the C library's words stay English.
std::vector<std::string> system_locales(const story::Language& language,
                                        const LocaleEnvironment& environment);

}  // namespace app
