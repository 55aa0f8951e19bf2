// The rules a language's texts keep so that every screen has the same layout in every language:
// the line counts are the table's shape; the lengths, letters, blank lines and columns are
// checked here, at compile time for every language (languages.hpp) and by the tests, which
// name the text that breaks a rule. Internal to the story.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "story/texts.hpp"

namespace story {

// No constant text comes near the right edge, so none wraps or leaves an empty row under it.
inline constexpr std::size_t kLongestText = 74;
// The title stands from (10, 33) inside a frame whose inside ends at column 58; the hints stand
// on row 15 from columns 33 and 30 and must end by column 80.
inline constexpr std::size_t kTitleWidth = 26, kTitleHintWidth = 48, kCreditsHintWidth = 51;
// The label before the typed name: the name stays behind it when it has 36 characters or fewer.
inline constexpr std::size_t kKnownAsWidth = 44;
// The warning and the freeware note on one red line.
inline constexpr std::size_t kWarningWidth = 73;
inline constexpr std::string_view kFreewareNote = "(Freeware)";
// The camel summary's three labels, so that the values start in one column.
inline constexpr std::size_t kSummaryLabelWidth = 15;
// The credits' names start at column 14, after a label padded with blanks.
inline constexpr std::size_t kCreditsNameColumn = 14;

// Where `c` first stands in `text`, or npos. string_view::find is no constant expression in
// GCC's sanitizer builds.
constexpr std::size_t position_of(char c, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == c) return i;
    return std::string_view::npos;
}

// Calls report(key, rule) for every rule that the language `t` breaks.
template <typename Report>
constexpr void check_layout(const Texts& t, Report&& report) {
    auto rule = [&](bool holds, const TextKey& key, std::string_view name) {
        if (!holds) report(key, name);
    };
    for_each_text(t, t, [&](const TextKey& key, std::string_view text, std::string_view) {
        rule(text.size() <= kLongestText, key, "at most 74 characters");
        if (key.letter)
            rule(text.size() > 3 && text[0] == key.letter && text.substr(1, 2) == ") ", key,
                 "an option line begins with its letter, a parenthesis and a blank");
    });

    const TitleTexts& title = t.title;
    rule(title.banner.size() == 22 && title.presents.size() == 22, {"title.banner"},
         "the maker's banner and its PRESENTS are 22 characters wide");
    rule(title.year.size() == 24, {"title.year"}, "the year's box is 24 characters wide");
    rule(title.title.size() <= kTitleWidth, {"title.title"}, "the title fits inside its frame");
    rule(title.title_hint.size() <= kTitleHintWidth, {"title.title_hint"},
         "the hint ends by column 80");
    rule(title.credits_hint.size() <= kCreditsHintWidth, {"title.credits_hint"},
         "the hint ends by column 80");
    for (std::size_t line : {1u, 2u}) {
        const std::string_view credit = title.credits[line];
        rule(credit.size() > kCreditsNameColumn && credit[kCreditsNameColumn - 2] == ' ' &&
                 credit[kCreditsNameColumn - 1] != ' ',
             {"title.credits", line}, "the names start at column 14, after a blank");
    }

    const HomeTownTexts& home = t.home_town;
    rule(home.warning.size() == kWarningWidth && home.warning.ends_with(kFreewareNote),
         {"home_town.warning"}, "73 characters, the freeware note at the end");

    rule(t.hotel.known_as.size() == kKnownAsWidth, {"hotel.known_as"},
         "44 characters, so that a name of 36 stays on its row");

    const DesertTexts& desert = t.desert;
    const std::size_t longest_type = std::max(desert.one_hump.size(), desert.two_humps.size());
    rule(desert.camel_model.header[0].size() + longest_type <= 80, {"desert.camel_model"},
         "the camel type fits behind its label");
    for (std::string_view label : {desert.type_label, desert.model_label, desert.fitness_label})
        rule(label.size() == kSummaryLabelWidth && label.ends_with(": "), {"desert.type_label"},
             "the summary's labels are 15 characters and end in a colon and a blank");
    for (std::string_view value : {desert.one_hump, desert.two_humps, desert.this_year,
                                   desert.last_year, desert.trained, desert.normal})
        rule(kSummaryLabelWidth + value.size() <= 80, {"desert.one_hump"},
             "a camel choice fits behind the summary's label");
    const auto& sign = desert.signpost.header;
    const std::size_t colon = position_of(':', sign[2]);
    for (std::size_t line = 2; line < sign.size(); ++line)
        rule(colon != std::string_view::npos && position_of(':', sign[line]) == colon,
             {"desert.signpost", line}, "the sign's colons line up");
}

// Calls report(key, rule) for every text whose translation breaks a rule that holds between
// the two: a blank line stays blank, and only a blank line is blank.
template <typename Report>
constexpr void check_translation(const Texts& original, const Texts& translation, Report&& report) {
    for_each_text(original, translation,
                  [&](const TextKey& key, std::string_view a, std::string_view b) {
                      if (a.empty() != b.empty()) report(key, "a blank line stays blank");
                  });
}

constexpr bool layout_holds(const Texts& t) {
    bool holds = true;
    check_layout(t, [&](const TextKey&, std::string_view) { holds = false; });
    return holds;
}

constexpr bool translation_holds(const Texts& original, const Texts& translation) {
    bool holds = layout_holds(translation);
    check_translation(original, translation,
                      [&](const TextKey&, std::string_view) { holds = false; });
    return holds;
}

}  // namespace story
