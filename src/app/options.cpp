/*
 * Turns the argument list into an Options value, builds the texts for --help, --version and parse
 * errors, and picks the front end. One constant table drives both directions: parse_options finds
 * an entry by its spelling and calls its setter, and usage_text walks the same entries to print
 * them. Parsing stops at the first error and hands back a ParseError without wording it;
 * error_message words it later, once a language is known. A setter reports a bad value by
 * returning false, which parse_options turns into a takes_value error.
 */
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
    // The value goes unused: parse_options passes an empty one and has already refused anything
    // written after "=".
    o.*flag = true;
    return true;
}

using Words = story::OptionsWords;

// The entries have static storage, so the pointers that option_spelt returns and ParseError keeps
// stay valid for the whole run.
constexpr std::array kOptions = {
    Option{{"--plain"}, &Words::plain, set_flag<&Options::plain>},
    Option{{"--charset"},
           &Words::charset,
           [](Options& o, std::string_view name) {
               // "--charset=" arrives here as an empty name and becomes a takes_value error. Any
               // other name is stored as given.
               if (name.empty()) return false;
               o.charset = std::string(name);
               return true;
           }},
    Option{{"--colors", "--colours"},
           &Words::colours,
           [](Options& o, std::string_view name) {
               // The result is stored before it is tested, so a name that is not recognised also
               // clears a mode set by an earlier --colors.
               o.colours = terminal::colour_mode_named(name);
               return o.colours.has_value();
           }},
    Option{{"--lang"},
           &Words::lang,
           [](Options& o, std::string_view code) {
               // The check comes before the store, so a bad code leaves the language as it was.
               // With "--lang=xx --lang=en", where only en is known, it is still unset when the
               // first fails, and language_asked can then find en.
               if (!story::find_language(code)) return false;
               o.language = std::string(code);
               return true;
           }},
    Option{{"--idle-timeout"},
           &Words::idle_timeout,
           [](Options& o, std::string_view text) {
               const auto duration = parse_duration(text);
               if (duration) o.idle_timeout = *duration;
               return duration.has_value();
           }},
    Option{{"--wait-at-end"}, &Words::wait_at_end, set_flag<&Options::wait_at_end>},
    Option{{"-h", "--help"}, &Words::help, set_flag<&Options::help>},
    Option{{"-V", "--version"}, &Words::version, set_flag<&Options::version>},
};

const Option* option_spelt(std::string_view spelling) {
    // Spellings match whole, with no abbreviations. An option with one spelling leaves its second
    // slot empty, and that slot must match nothing.
    for (const Option& option : kOptions)
        for (std::string_view s : option.spellings)
            if (!s.empty() && s == spelling) return &option;
    return nullptr;
}

// `text` in lines of at most `width` columns (one byte one column), broken at blanks.
std::vector<std::string_view> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string_view> lines;
    while (text.size() > width) {
        // The search includes index `width` itself, since the blank there is dropped: at width 5,
        // "abcde fg" gives "abcde" and "fg".
        std::size_t cut = text.rfind(' ', width);
        // A first word wider than the line is kept whole and cut at the blank after it.
        if (cut == std::string_view::npos || cut == 0) cut = text.find(' ');
        if (cut == std::string_view::npos) break;
        lines.push_back(text.substr(0, cut));
        text.remove_prefix(cut + 1);
    }
    // The remainder is pushed even when empty, so there is at least one line and a help entry ends
    // with a newline.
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
        // More than the two blanks of indent means a spelling is already there.
        if (entry.size() > 2) entry += ", ";
        entry += s;
    }
    const story::OptionWords& words = option.words_in(language);
    if (option.takes_value()) (entry += ' ') += words.value;
    // At least two blanks must separate the spellings from the help. "  -h, --help" is 12 wide and
    // stays on the line; anything over 22 gets a line of its own.
    if (entry.size() + 2 > kColumn) entry += '\n';
    // Kept in a named string because wrapped returns views into it.
    const std::string help = story::fill(words.help, {language_list(language)});
    for (std::string_view line : wrapped(help, kWidth - kColumn)) {
        // Width of the unfinished line. With no newline yet, rfind gives npos, and npos + 1 wraps
        // to 0, so the whole entry is counted.
        const std::size_t here = entry.size() - (entry.rfind('\n') + 1);
        entry.append(kColumn > here ? kColumn - here : 1, ' ');
        (entry += line) += '\n';
    }
    return entry;
}

// The language that `arguments` ask for with --lang, wherever it stands among them: the error
// that stops the parsing before it is still said in that language.
std::optional<std::string> language_asked(std::span<const std::string_view> arguments) {
    for (std::size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i) {
        std::string_view code;
        if (arguments[i].starts_with("--lang="))
            code = arguments[i].substr(7);
        else if (arguments[i] == "--lang" && i + 1 < arguments.size())
            code = arguments[++i];
        // A code that is not known is passed over and the search goes on, so the first known one
        // wins.
        if (story::find_language(code)) return std::string(code);
    }
    return std::nullopt;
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
    // This also catches digits too large for a long long.
    if (error != std::errc()) return std::nullopt;
    // The unit is everything after the digits, so "5 m" and "5min" are refused.
    const std::string_view unit(rest, static_cast<std::size_t>(end - rest));
    long long scale = 0;
    if (unit.empty() || unit == "s") scale = 1;
    if (unit == "m") scale = 60;
    if (unit == "h") scale = 3600;
    constexpr long long kDay = 24 * 3600;
    // Dividing the limit avoids overflow in the product, and testing for zero first keeps the
    // division valid. For hours the bound is 86400 / 3600 = 24: "24h" passes, "25h" does not.
    if (scale == 0 || number > kDay / scale) return std::nullopt;
    return std::chrono::seconds(number * scale);
}

ParseResult parse_options(std::span<const std::string_view> arguments) {
    ParseResult result;
    const auto fail = [&result, arguments](ParseError::Kind kind, std::string_view subject,
                                           const Option* option = nullptr) {
        result.error = ParseError{kind, std::string(subject), option};
        // A language already parsed is kept; the arguments are searched only when none was set.
        if (!result.options.language) result.options.language = language_asked(arguments);
        return result;
    };
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view arg = arguments[i];
        if (!options_ended && arg == "--") {
            options_ended = true;
            continue;
        }
        // A lone "-" counts as a word. After "--" every argument ends up here, a second "--"
        // included.
        if (options_ended || !arg.starts_with('-') || arg == "-")
            return fail(ParseError::Kind::unexpected_word, arg);
        std::optional<std::string_view> inline_value;
        // Only long spellings split, at the first "=": "--charset=a=b" has the value "a=b", while
        // "-h=1" stays whole and is unknown. Errors from here on name the option without its
        // value.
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
        // The next argument is taken as the value whatever it looks like, even with a leading
        // dash, and the increment keeps it from being parsed again.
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
    // An option without its own description of valid values gets the list of language codes
    // instead.
    const std::string_view option_takes =
        error.option ? error.option->words_in(language).takes : std::string_view();
    const std::string takes = !option_takes.empty()
                                  ? std::string(option_takes)
                                  : story::fill(words.one_of, {story::language_codes()});
    return story::fill(words.takes_value, {error.subject, takes});
}

std::string language_list(const story::Language& language) {
    const story::Messages& words = *language.messages;
    const std::span<const story::Language> all = story::languages();
    std::string list;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The last separator is the word for "or", so three entries read "a, b or c" and two have
        // no comma between them.
        if (i > 0) list += i + 1 < all.size() ? ", " : " " + std::string(words.list_or) + " ";
        ((list += all[i].code) += " (") += all[i].name;
        // Compared by address, which relies on default_language returning a reference to an
        // element of languages().
        if (&all[i] == &story::default_language()) (list += ", ") += words.default_mark;
        list += ')';
    }
    return list;
}

std::string usage_text(const story::Language& language) {
    const story::Messages& words = *language.messages;
    std::string text;
    for (std::string_view part : {words.usage, words.about}) (text += part) += '\n';
    ((text += '\n') += words.options_heading) += '\n';
    // Each entry brings its own final newline, so none is added here.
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
    // The test for a missing value must come first, because the others dereference `term`.
    if (!term || term->empty() || *term == "dumb") return FrontEnd::plain;
    return FrontEnd::terminal;
}

}  // namespace app
