#include "app/language_choice.hpp"

#include <cctype>
#include <string>

namespace app {

const story::Language* language_of_tag(std::string_view tag) {
    std::string code;
    for (const char c : tag.substr(0, tag.find_first_of("_-.@")))
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code.empty() ? nullptr : story::find_language(code);
}

const story::Language& choose_language(std::optional<std::string_view> option,
                                       const LocaleEnvironment& environment) {
    if (option)
        if (const story::Language* asked = story::find_language(*option)) return *asked;
    std::string_view locale = "C";
    for (const auto& variable : {environment.lc_all, environment.lc_messages, environment.lang}) {
        if (variable && !variable->empty()) {
            locale = *variable;
            break;
        }
    }
    // The C locale's messages are POSIX's own: LANGUAGE does not change them.
    std::string_view list =
        locale == "C" || locale == "POSIX" ? "" : environment.language.value_or("");
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (const story::Language* found = language_of_tag(list.substr(0, colon))) return *found;
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    if (const story::Language* found = language_of_tag(locale)) return *found;
    return story::default_language();
}

}  // namespace app
