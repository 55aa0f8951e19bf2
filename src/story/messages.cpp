/*
 * Builds a message in one left-to-right pass; values are copied in unscanned, so a "{}" inside a
 * value stays as it is.
 */
#include "story/messages.hpp"

namespace story {

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    const std::string_view* value = values.begin();
    for (std::size_t pos = 0;;) {
        const std::size_t at = pattern.find("{}", pos);
        // Once the values run out, later "{}" stay as text.
        if (at == std::string_view::npos || value == values.end()) {
            out += pattern.substr(pos);
            return out;
        }
        out += pattern.substr(pos, at - pos);
        out += *value++;
        pos = at + 2;
    }
}

}  // namespace story
