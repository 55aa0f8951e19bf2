// The winning path of tests/walkthrough.keys, as the keys a terminal sends for it: each line
// followed by "\r" for Enter. A stretch of it runs from one place's prompt to another's.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "walkthrough/steps.hpp"

namespace walkthrough {

inline std::size_t line_at(std::string_view place) {
    for (const Place& p : kPlaces)
        if (p.name == place) return p.first_line;
    throw std::invalid_argument("no place \"" + std::string(place) + "\" on the walkthrough");
}

// The lines typed from the prompt of `from` up to the prompt of `to`.
inline std::string keys(std::string_view from, std::string_view to) {
    std::string out;
    for (std::size_t i = line_at(from); i < line_at(to); ++i) (out += kLines[i]) += '\r';
    return out;
}

// The whole path, from the first command prompt to the signpost.
inline std::string keys() {
    return keys(kPlaces.front().name, kPlaces.back().name);
}

// From the first command prompt up to the prompt of `to`.
inline std::string keys_to(std::string_view to) {
    return keys(kPlaces.front().name, to);
}

// The one line typed at `place`, without its Enter: the name given in the register, say.
inline std::string_view line(std::string_view place) {
    return kLines.at(line_at(place));
}

}  // namespace walkthrough
