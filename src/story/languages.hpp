// The table of languages: a language is its code, its name, its table of texts and its table of
// the program's own words, and adding one is adding two tables here. Every table of texts is held
// to the layout rules at compile time. Internal to the story.
#pragma once

#include <array>

#include "story/english.hpp"
#include "story/english_messages.hpp"
#include "story/finnish.hpp"
#include "story/finnish_messages.hpp"
#include "story/language.hpp"
#include "story/layout.hpp"

namespace story {

inline constexpr std::array kLanguages = {
    Language{"fi", "suomi", &kFinnish, &kFinnishMessages},
    Language{"en", "English", &kEnglish, &kEnglishMessages},
};

static_assert(layout_holds(kFinnish), "the Finnish texts break a layout rule");
static_assert(
    [] {
        for (const Language& language : kLanguages)
            if (!translation_holds(kFinnish, *language.texts)) return false;
        return true;
    }(),
    "a translation breaks a layout rule of layout.hpp");

}  // namespace story
