#include "app/options.hpp"

#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include "app/project.hpp"
#include "console/cp437.hpp"
#include "story/messages.hpp"

namespace app {
namespace {

using console::literals::operator""_cp437;

// The setter of an option without a value: it turns `flag` on.
template <bool Options::*flag>
bool set_flag(Options& o, std::string_view) {
    o.*flag = true;
    return true;
}

// clang-format off
constexpr std::array kOptions = {
    Option{{"--plain"}, {},
           {"pelkkää tekstiä lukujärjestyksessä putkiin, tallenteisiin ja ruudunlukijoille "
            "(myös kun TERM on dumb tai asettamatta tai kun tuloste ei ole pääte)"_cp437,
            "plain text in reading order, for pipes, transcripts and screen readers (also "
            "when TERM is dumb or unset, or when output is not a terminal)"_cp437},
           {},
           set_flag<&Options::plain>},
    Option{{"--charset"}, {"NIMI"_cp437, "NAME"_cp437},
           {"päätteen merkistö (oletus: lokaalin)"_cp437,
            "the terminal's character set (default: the locale's)"_cp437},
           {"merkistön nimi"_cp437, "a character set name"_cp437},
           [](Options& o, std::string_view name) {
               if (name.empty()) return false;
               o.charset = std::string(name);
               return true;
           }},
    Option{{"--colors", "--colours"}, {"TILA"_cp437, "MODE"_cp437},
           {"mono, 16, 256 tai truecolor (oletus: ei värejä, jos NO_COLOR on asetettu eikä "
            "tyhjä, muuten COLORTERMin mukaan)"_cp437,
            "mono, 16, 256 or truecolor (default: none where NO_COLOR is set and not empty, "
            "else from COLORTERM)"_cp437},
           {"mono, 16, 256 tai truecolor"_cp437, "mono, 16, 256 or truecolor"_cp437},
           [](Options& o, std::string_view name) {
               o.colours = terminal::colour_mode_named(name);
               return o.colours.has_value();
           }},
    Option{{"--lang"}, {"KOODI"_cp437, "CODE"_cp437},
           {"pelin kieli: fi (suomi, oletus) tai en (englanti); ilman tätä lokaalin mukaan "
            "(LANGUAGE, LC_ALL, LC_MESSAGES, LANG)"_cp437,
            "the game's language: fi (Finnish, the default) or en (English); without it, "
            "the locale's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)"_cp437},
           {},
           [](Options& o, std::string_view code) {
               if (!story::find_language(code)) return false;
               o.language = std::string(code);
               return true;
           }},
    Option{{"--idle-timeout"}, {"KESTO"_cp437, "DURATION"_cp437},
           {"lopeta peli, kun näppäintä ei ole painettu näin pitkään: sekunteja tai luku ja "
            "m tai h (oletus 0: ei koskaan)"_cp437,
            "end the game after so long without a key: seconds, or a number with m or h "
            "(default 0: never)"_cp437},
           {"sekunteja tai luku ja s, m tai h, enintään 24h"_cp437,
            "seconds, or a number with s, m or h, at most 24h"_cp437},
           [](Options& o, std::string_view text) {
               const auto duration = parse_duration(text);
               if (duration) o.idle_timeout = *duration;
               return duration.has_value();
           }},
    Option{{"--wait-at-end"}, {},
           {"odota näppäintä pelin päätyttyä, jotta viimeinen kuva näkyy (ikkunassa, joka "
            "sulkeutuu pelin mukana)"_cp437,
            "wait for a key after the game has ended, so that its last picture is seen (in "
            "a window that closes with the game)"_cp437},
           {},
           set_flag<&Options::wait_at_end>},
    Option{{"-h", "--help"}, {},
           {"näytä tämä ohje ja lopeta"_cp437, "show this help and exit"_cp437},
           {},
           set_flag<&Options::help>},
    Option{{"-V", "--version"}, {},
           {"näytä versio ja lopeta"_cp437, "show the version and exit"_cp437},
           {},
           set_flag<&Options::version>},
};
// clang-format on

const Option* option_spelt(std::string_view spelling) {
    for (const Option& option : kOptions)
        for (std::string_view s : option.spellings)
            if (!s.empty() && s == spelling) return &option;
    return nullptr;
}

// `text` in lines of at most `width` columns (one byte one column), broken at blanks.
std::vector<std::string_view> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string_view> lines;
    while (text.size() > width) {
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) cut = text.find(' ');
        if (cut == std::string_view::npos) break;
        lines.push_back(text.substr(0, cut));
        text.remove_prefix(cut + 1);
    }
    lines.push_back(text);
    return lines;
}

// An option's lines of --help: its spellings and value, then its words from the column where
// every option's start, on a line of its own when the spellings reach that far.
std::string help_entry(const Option& option, const story::Language& language) {
    constexpr std::size_t kColumn = 24, kWidth = 79;
    std::string entry = "  ";
    for (std::string_view s : option.spellings) {
        if (s.empty()) continue;
        if (entry.size() > 2) entry += ", ";
        entry += s;
    }
    if (option.takes_value()) (entry += ' ') += option.value.in(language);
    if (entry.size() + 2 > kColumn) entry += '\n';
    for (std::string_view line : wrapped(option.help.in(language), kWidth - kColumn)) {
        const std::size_t here = entry.size() - (entry.rfind('\n') + 1);
        entry.append(kColumn > here ? kColumn - here : 1, ' ');
        (entry += line) += '\n';
    }
    return entry;
}

}  // namespace

std::span<const Option> option_table() {
    return kOptions;
}

std::optional<std::chrono::seconds> parse_duration(std::string_view text) {
    // Digits first: from_chars takes a minus sign, and "-0" would pass as no limit.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    long long number = 0;
    const char* const end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc()) return std::nullopt;
    const std::string_view unit(rest, static_cast<std::size_t>(end - rest));
    long long scale = 0;
    if (unit.empty() || unit == "s") scale = 1;
    if (unit == "m") scale = 60;
    if (unit == "h") scale = 3600;
    constexpr long long kDay = 24 * 3600;
    if (scale == 0 || number > kDay / scale) return std::nullopt;
    return std::chrono::seconds(number * scale);
}

ParseResult parse_options(std::span<const std::string_view> arguments) {
    ParseResult result;
    const auto fail = [&result](ParseError::Kind kind, std::string_view subject,
                                const Option* option = nullptr) {
        result.error = ParseError{kind, std::string(subject), option};
        return result;
    };
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view arg = arguments[i];
        if (!options_ended && arg == "--") {
            options_ended = true;
            continue;
        }
        if (options_ended || !arg.starts_with('-') || arg == "-")
            return fail(ParseError::Kind::unexpected_word, arg);
        std::optional<std::string_view> inline_value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inline_value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const Option* option = option_spelt(arg);
        if (!option) return fail(ParseError::Kind::unknown_option, arg);
        if (!option->takes_value()) {
            if (inline_value) return fail(ParseError::Kind::takes_no_value, arg);
            option->set(result.options, {});
            continue;
        }
        std::optional<std::string_view> value = inline_value;
        if (!value && i + 1 < arguments.size()) value = arguments[++i];
        if (!value || !option->set(result.options, *value))
            return fail(ParseError::Kind::takes_value, arg, option);
    }
    return result;
}

std::string error_message(const ParseError& error, const story::Language& language) {
    const story::Messages& words = *language.messages;
    switch (error.kind) {
        case ParseError::Kind::unknown_option:
            return story::fill(words.unknown_option, {error.subject});
        case ParseError::Kind::unexpected_word:
            return story::fill(words.unexpected_word, {error.subject});
        case ParseError::Kind::takes_no_value:
            return story::fill(words.takes_no_value, {error.subject});
        case ParseError::Kind::takes_value:
            break;
    }
    const std::string takes = error.option && !error.option->takes.en.empty()
                                  ? std::string(error.option->takes.in(language))
                                  : story::fill(words.one_of, {story::language_codes()});
    return story::fill(words.takes_value, {error.subject, takes});
}

std::string usage_text(const story::Language& language) {
    const story::Messages& words = *language.messages;
    std::string text;
    for (std::string_view part : {words.usage, words.about}) (text += part) += '\n';
    ((text += '\n') += words.options_heading) += '\n';
    for (const Option& option : kOptions) text += help_entry(option, language);
    for (std::string_view part : {words.keys, words.typed_past_end, words.exit_status})
        ((text += '\n') += part) += '\n';
    ((text += '\n') += words.manual) += '\n';
    (text += story::fill(words.bug_report, {project::kBugAddress})) += '\n';
    (text += story::fill(words.home_page, {project::kHomePage})) += '\n';
    return text;
}

std::string version_text(const story::Language& language) {
    const story::Messages& words = *language.messages;
    std::string text = "harkimus " + std::string(project::kVersion) + "\n";
    (text += story::fill(words.copyright, {project::kCopyrightYear, project::kCopyrightHolder})) +=
        '\n';
    for (std::string_view part : {words.story_copyright, words.licence}) (text += part) += '\n';
    return text;
}

FrontEnd choose_front_end(const Options& options, std::optional<std::string_view> term,
                          bool output_is_terminal) {
    if (options.plain || !output_is_terminal) return FrontEnd::plain;
    if (!term || term->empty() || *term == "dumb") return FrontEnd::plain;
    return FrontEnd::terminal;
}

}  // namespace app
