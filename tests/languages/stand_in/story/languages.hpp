// A stand-in for src/story/languages.hpp with a third language, "xx": the English story under
// messages of its own. The stand-in tests build the story and the command line with it (it is
// found before the real one), and the page's build reads it in place of the real list, to show
// that a language is its tables and nothing more.
#pragma once

#include <array>

#include "story/english.hpp"
#include "story/english_messages.hpp"
#include "story/finnish.hpp"
#include "story/finnish_messages.hpp"
#include "story/language.hpp"
#include "story/layout.hpp"

namespace story {

inline constexpr Messages kStandInMessages = [] {
    Messages words = kEnglishMessages;
    words.usage = "Stand-in usage: harkimus [OPTION]...";
    words.options.lang.help = "the stand-in's language list: {}";
    words.default_mark = "stand-in default";
    words.list_or = "or else";
    return words;
}();

inline constexpr std::array kLanguages = {
    Language{"fi", "suomi", &kFinnish, &kFinnishMessages},
    Language{"en", "English", &kEnglish, &kEnglishMessages},
    Language{"xx", "Stand-in", &kEnglish, &kStandInMessages},
};

static_assert(layout_holds(kFinnish), "the Finnish texts break a layout rule");

}  // namespace story
