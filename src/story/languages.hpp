// The table of languages: a language is its code, its name and its table of texts, and adding
// one is adding a table here. Every table is held to the layout rules at compile time. Internal
// to the story.
#pragma once

#include <array>

#include "story/english.hpp"
#include "story/finnish.hpp"
#include "story/language.hpp"
#include "story/layout.hpp"

namespace story {

inline constexpr std::array kLanguages = {
    Language{"fi", "suomi", &kFinnish},
    Language{"en", "English", &kEnglish},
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
