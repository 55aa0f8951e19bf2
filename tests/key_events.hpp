// Key events as one readable line, for tables of keys: "ch 132, sp 72, press, break".
#pragma once

#include <string>
#include <vector>

#include "console/keyboard.hpp"

namespace fixture {

inline std::string describe(const std::vector<console::InputEvent>& events) {
    using console::InputEvent;
    std::string out;
    for (const InputEvent& e : events) {
        if (!out.empty()) out += ", ";
        if (e.kind == InputEvent::Kind::break_key)
            out += "break";
        else if (e.kind == InputEvent::Kind::press)
            out += "press";
        else if (e.key.has_character())
            out += "ch " + std::to_string(e.key.code);
        else
            out += "sp " + std::to_string(e.key.extended);
    }
    return out;
}

}  // namespace fixture
