#include "app/options.hpp"

#include "story/language.hpp"

namespace app {
namespace {

// "fi, en": the codes --lang takes, for its error.
std::string language_codes() {
    std::string codes;
    for (const story::Language& language : story::languages())
        codes += (codes.empty() ? "" : ", ") + std::string(language.code);
    return codes;
}

}  // namespace

ParseResult parse_options(std::span<const std::string_view> arguments) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view arg = arguments[i];
        // "--name=value" and "--name value" alike.
        std::optional<std::string_view> inline_value;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inline_value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        auto value = [&]() -> std::optional<std::string_view> {
            if (inline_value) return inline_value;
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        auto fail = [&](std::string message) {
            result.error = std::move(message);
            return result;
        };
        const bool takes_value =
            arg == "--charset" || arg == "--colors" || arg == "--colours" || arg == "--lang";
        if (inline_value && !takes_value)
            return fail("option " + std::string(arg) + " takes no value");
        if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (arg == "-V" || arg == "--version") {
            o.version = true;
        } else if (arg == "--plain") {
            o.plain = true;
        } else if (arg == "--wait-at-end") {
            o.wait_at_end = true;
        } else if (arg == "--charset") {
            const auto name = value();
            if (!name || name->empty()) return fail("option --charset needs a character set name");
            o.charset = std::string(*name);
        } else if (arg == "--colors" || arg == "--colours") {
            const auto name = value();
            const auto mode = name ? terminal::colour_mode_named(*name) : std::nullopt;
            if (!mode) return fail("option --colors takes mono, 16, 256 or truecolor");
            o.colours = mode;
        } else if (arg == "--lang") {
            const auto code = value();
            if (!code || !story::find_language(*code))
                return fail("option --lang takes one of " + language_codes());
            o.language = std::string(*code);
        } else if (!arg.starts_with('-') || arg == "-") {
            return fail("unexpected word \"" + std::string(arg) +
                        "\": harkimus takes options only (try --help)");
        } else {
            return fail("unknown option " + std::string(arg) + " (try --help)");
        }
    }
    return result;
}

std::string usage_text() {
    return "Usage: harkimus [OPTION]...\n"
           "Harkimus - Tekstiseikkailusarja OSA II: a Finnish text adventure from 1998,\n"
           "played on an emulated 80x25 colour text screen.\n"
           "\n"
           "Options:\n"
           "  --plain            plain text in reading order, for pipes, transcripts and\n"
           "                     screen readers (also when TERM is dumb or unset, or when\n"
           "                     output is not a terminal)\n"
           "  --charset NAME     the terminal's character set (default: the locale's)\n"
           "  --colors MODE      mono, 16, 256 or truecolor (default: none where NO_COLOR\n"
           "                     is set and not empty, else from COLORTERM)\n"
           "  --lang CODE        the game's language: fi (Finnish, the default) or en\n"
           "                     (English)\n"
           "  --wait-at-end      after the end, wait for a key before leaving (for a\n"
           "                     window opened for the game, as the desktop entry does)\n"
           "  -h, --help         show this help and exit\n"
           "  -V, --version      show the version and exit\n"
           "\n"
           "Keys:\n"
           "  Type the letter of a menu option in capitals (Caps Lock on) and press Enter.\n"
           "  X quits from any scene, through the credits.\n"
           "  Backspace or Left arrow erases a character, Esc the whole line.\n"
           "  Ctrl-\\ is the break key: it ends the game at once (Ctrl-4 sends the same\n"
           "  byte where \\ needs AltGr). Ctrl-C is an ordinary key here.\n"
           "\n"
           "Exit status: 0 when the game ends, by the game or by the break key; 2 for an\n"
           "option not understood.\n"
           "\n"
           "More in the manual page: man 6 harkimus\n";
}

std::string version_text() {
    return "harkimus " HARKIMUS_VERSION "\n";
}

FrontEnd choose_front_end(const Options& options, std::optional<std::string_view> term,
                          bool output_is_terminal) {
    if (options.plain || !output_is_terminal) return FrontEnd::plain;
    if (!term || term->empty() || *term == "dumb") return FrontEnd::plain;
    return FrontEnd::terminal;
}

}  // namespace app
