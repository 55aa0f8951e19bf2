// The language of a run: --lang, else the locale's, else Finnish.
#pragma once

#include <optional>
#include <string_view>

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

// `option` (--lang) when given. Else the first entry of LANGUAGE, a colon-separated list of
// preferences, that names a language the game speaks: the others are passed over, as gettext
// does. Else the language of the messages' locale, which is the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty, when the game speaks it. Else the default, Finnish: for
// C, POSIX, nothing set, or a language the game does not speak. (LANGUAGE counts even where the
// locale is C, unlike in gettext, so that LANGUAGE=en alone asks for English.)
const story::Language& choose_language(std::optional<std::string_view> option,
                                       const LocaleEnvironment& environment);

}  // namespace app
