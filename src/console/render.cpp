/*
 * Both functions return an empty string and leave the terminal state untouched.
 */
#include "console/render.hpp"

namespace console {
std::string render(const Frame&, const Frame&, TerminalState&) { return {}; }
std::string render_full(const Frame&, TerminalState&) { return {}; }
}  // namespace console
