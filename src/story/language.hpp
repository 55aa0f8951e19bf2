// The languages the game can be played in. The game's own language, Finnish, is the default;
// every other is a translation of the same texts, scene by scene.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace story {

struct Texts;
struct Messages;

struct Language {
    std::string_view code;  // as --lang takes it: "fi", "en"
    std::string_view name;  // in the language itself
    const Texts* texts;
    const Messages* messages;  // the program's own words (messages.hpp)
};

// Every language, the default first.
std::span<const Language> languages();
const Language& default_language();
// The language of `code`, or nullptr.
const Language* find_language(std::string_view code);
// Every language's code, the default first, as "fi, en".
std::string language_codes();

}  // namespace story
