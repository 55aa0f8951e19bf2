// The language of a run from the locale, as the environment holds it, and --lang above all.
#include "app/language_choice.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(LanguageChoice, FromTheLocaleInTheUsualOrder) {
    struct Case {
        std::optional<std::string_view> option;
        LocaleEnvironment env;
        std::string_view want;
    };
    const Case cases[] = {
        // Nothing named: Finnish, the default.
        {{}, {}, "fi"},
        {{}, {.lc_all = "C", .lang = "POSIX"}, "fi"},
        {{}, {.lang = "C.UTF-8"}, "fi"},
        // One variable each, in the forms locales come in.
        {{}, {.lang = "en_US.UTF-8"}, "en"},
        {{}, {.lc_all = "en_GB.UTF-8"}, "en"},
        {{}, {.lc_messages = "en"}, "en"},
        {{}, {.lang = "fi_FI.ISO-8859-15@euro"}, "fi"},
        {{}, {.lang = "EN_us"}, "en"},
        // LANGUAGE first, then LC_ALL, LC_MESSAGES, LANG.
        {{}, {.language = "en:fi", .lang = "fi_FI.UTF-8"}, "en"},
        {{}, {.language = "fi", .lc_all = "en_US.UTF-8"}, "fi"},
        {{}, {.lc_all = "fi_FI.UTF-8", .lc_messages = "en_US.UTF-8"}, "fi"},
        {{}, {.lc_messages = "en_US.UTF-8", .lang = "fi_FI.UTF-8"}, "en"},
        // Set but empty is unset.
        {{}, {.language = "", .lc_all = "", .lang = "en_US.UTF-8"}, "en"},
        // As in gettext, LANGUAGE counts only where the messages' locale is not C: not under
        // C or POSIX, nor with nothing set, whichever variable names the C locale...
        {{}, {.language = "en"}, "fi"},
        {{}, {.language = "en", .lc_all = "C"}, "fi"},
        {{}, {.language = "en", .lc_all = "POSIX", .lang = "fi_FI.UTF-8"}, "fi"},
        {{}, {.language = "en", .lc_all = "C", .lang = "en_US.UTF-8"}, "fi"},
        {{}, {.language = "en", .lc_messages = "C", .lang = "fi_FI.UTF-8"}, "fi"},
        // ... and C.UTF-8, which is not C to glibc, lets it count.
        {{}, {.language = "en", .lang = "C.UTF-8"}, "en"},
        {{}, {.language = "en", .lc_all = "", .lang = "C"}, "fi"},
        // A language the game does not speak is passed over in LANGUAGE's list...
        {{}, {.language = "sv:en:fi", .lang = "fi_FI.UTF-8"}, "en"},
        {{}, {.language = "sv_SE:de", .lang = "en_US.UTF-8"}, "en"},
        {{}, {.language = "::en", .lang = "C.UTF-8"}, "en"},
        // ... and elsewhere gives the default, without looking further.
        {{}, {.lc_all = "sv_SE.UTF-8", .lang = "en_US.UTF-8"}, "fi"},
        {{}, {.lang = "de_DE.UTF-8"}, "fi"},
        {{}, {.lang = "eng"}, "fi"},  // not a code, only like one
        // --lang over everything.
        {"fi", {.language = "en", .lc_all = "en_US.UTF-8"}, "fi"},
        {"en", {.lang = "fi_FI.UTF-8"}, "en"},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.option.value_or("-")) +
            " LANGUAGE=" + std::string(c.env.language.value_or("(unset)")) +
            " LC_ALL=" + std::string(c.env.lc_all.value_or("(unset)")) +
            " LC_MESSAGES=" + std::string(c.env.lc_messages.value_or("(unset)")) +
            " LANG=" + std::string(c.env.lang.value_or("(unset)"));
        EXPECT_EQ(choose_language(c.option, c.env).code, c.want) << what;
    }
}

TEST(LanguageChoice, ATagIsKnownByItsFirstPart) {
    const struct {
        std::string_view tag, code;
    } known[] = {{"en-GB", "en"}, {"fi@euro", "fi"}, {"FI", "fi"}, {"en_US.UTF-8", "en"}};
    for (const auto& k : known) {
        const story::Language* language = language_of_tag(k.tag);
        ASSERT_NE(language, nullptr) << k.tag;
        EXPECT_EQ(language->code, k.code) << k.tag;
        EXPECT_EQ(language, story::find_language(k.code)) << k.tag;
    }
    for (std::string_view none : {"", "C", "POSIX", "_en", "sv", "e", "en:fi"})
        EXPECT_EQ(language_of_tag(none), nullptr) << none;
}

}  // namespace
}  // namespace app
