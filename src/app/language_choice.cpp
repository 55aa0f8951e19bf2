/*
 * Turns locale variables into one of the story's languages, and a language back into locale names
 * to try. Both directions start from the same messages' locale and match tags through the same
 * lookup, so they agree on which language a locale means. No state is kept between calls.
 */
#include "app/language_choice.hpp"

#include <cctype>
#include <string>

namespace app {

const story::Language* language_of_tag(std::string_view tag) {
    std::string code;
    // With no separator, find_first_of gives npos and substr keeps the whole tag.
    for (const char c : tag.substr(0, tag.find_first_of("_-.@")))
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code.empty() ? nullptr : story::find_language(code);
}

namespace {

// The messages' locale: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, or
// C.
std::string_view messages_locale(const LocaleEnvironment& environment) {
    // The list copies the optionals, but the returned view points at the variable's own
    // characters, so it outlives the loop.
    for (const auto& variable : {environment.lc_all, environment.lc_messages, environment.lang})
        if (variable && !variable->empty()) return *variable;
    return "C";
}

}  // namespace

const story::Language& choose_language(std::optional<std::string_view> option,
                                       const LocaleEnvironment& environment) {
    // An option that find_language does not know falls through to the environment.
    if (option)
        if (const story::Language* asked = story::find_language(*option)) return *asked;
    const std::string_view locale = messages_locale(environment);
    // The C locale's messages are POSIX's own: LANGUAGE does not change them.
    std::string_view list =
        locale == "C" || locale == "POSIX" ? "" : environment.language.value_or("");
    // Each turn drops one entry and its colon; an empty entry, as in "xx::en", matches nothing and
    // is passed over.
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (const story::Language* found = language_of_tag(list.substr(0, colon))) return *found;
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    if (const story::Language* found = language_of_tag(locale)) return *found;
    return story::default_language();
}

std::vector<std::string> system_locales(const story::Language& language,
                                        const LocaleEnvironment& environment) {
    std::vector<std::string> locales;
    const std::string_view locale = messages_locale(environment);
    // Compares addresses, so `language` must be the very object find_language returns, not a copy.
    if (language_of_tag(locale) == &language)
        locales.push_back(std::string(locale.substr(0, locale.find_first_of(".@"))) + ".UTF-8");
    std::string own = std::string(language.code) + "_";
    for (const char c : language.code)
        own += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    own += ".UTF-8";
    // "fi_FI@euro" already gave "fi_FI.UTF-8", so it is not listed twice; "en_GB" is followed by
    // "en_EN.UTF-8".
    if (locales.empty() || locales.front() != own) locales.push_back(own);
    return locales;
}

}  // namespace app
