/*
 * Derives the terminal's capabilities from the environment values passed in, without querying the
 * terminal. detect_capabilities takes the erase and repeat answers from two helpers, picks the
 * colour mode, then lets mono overrule the erase answer. An unset TERM is read as empty and
 * matches no prefix, so it counts as erasing in colour.
 */
#include "terminal/capabilities.hpp"

#include <string_view>

namespace terminal {
namespace {

bool erases_in_colour(const Environment& env) {
    const std::string_view term = env.term.value_or("");
    if (term.starts_with("screen")) {
        if (term.ends_with("-bce")) return true;
        return env.tmux.has_value() && !env.sty.has_value();
    }
    // The digit separates vt100 (false) from vte-256color, which goes on to true; the size check
    // must precede term[2].
    if (term.size() > 2 && term.starts_with("vt") && term[2] >= '0' && term[2] <= '9') return false;
    for (std::string_view prefix : {"ansi", "sun", "mach", "pcansi", "cygwin"})
        if (term.starts_with(prefix)) return false;
    return true;
}

bool repeats(const Environment& env) {
    const std::string_view term = env.term.value_or("");
    if (env.sty) return false;
    // Tested before TERM and VTE_VERSION, so inside tmux neither can turn repeating off.
    if (env.tmux) return true;
    return term.starts_with("xterm") && !term.starts_with("xterm-kitty") && !env.vte_version;
}

}  // namespace

// Matches exactly and by case; anything else, the empty string included, gives nullopt.
std::optional<ColourMode> colour_mode_named(std::string_view name) {
    if (name == "mono") return ColourMode::mono;
    if (name == "16") return ColourMode::ansi16;
    if (name == "256") return ColourMode::ansi256;
    if (name == "truecolor" || name == "24bit") return ColourMode::truecolor;
    return std::nullopt;
}

Capabilities detect_capabilities(const Environment& env, std::optional<ColourMode> forced) {
    Capabilities c;
    c.erases_in_colour = erases_in_colour(env);
    c.repeats = repeats(env);
    const std::string_view term = env.term.value_or("");
    c.cursor_shape_and_keyboard_query = !(term.starts_with("linux") || term == "dumb");
    if (forced)
        c.colours = *forced;
    else if (!env.no_color.value_or("").empty())
        c.colours = ColourMode::mono;
    else if (term == "linux" || term.starts_with("linux-"))
        c.colours = ColourMode::ansi16;
    else if (colour_mode_named(env.colorterm.value_or("")) == ColourMode::truecolor)
        c.colours = ColourMode::truecolor;
    // Must follow the colour choice, since mono can come from forced or NO_COLOR.
    if (c.colours == ColourMode::mono) c.erases_in_colour = false;
    return c;
}

}  // namespace terminal
