// Invariants every frame must keep, whatever the input.
#pragma once

#include <cstdlib>

#include "console/display.hpp"

namespace fuzz {

inline void check_frame(const console::Frame& f) {
    if (f.cursor_row < 1 || f.cursor_row > console::kRows) std::abort();
    if (f.cursor_column < 1 || f.cursor_column > console::kColumns) std::abort();
    for (const auto& row : f.cells)
        for (const auto& cell : row)
            if (cell.colour.foreground > 15 || cell.colour.background > 7) std::abort();
}

// A display that checks every frame it is shown.
class CheckingDisplay final : public console::Display {
public:
    void present(const console::Frame& frame) override { check_frame(frame); }
};

}  // namespace fuzz
