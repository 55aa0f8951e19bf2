// Invariants every frame must keep, whatever the input.
#pragma once

#include <cstdlib>

#include "console/front_end.hpp"

namespace fuzz {

inline void check_cursor(const console::Frame& f) {
    if (f.cursor_row < 1 || f.cursor_row > console::kRows) std::abort();
    if (f.cursor_column < 1 || f.cursor_column > console::kColumns) std::abort();
}

inline void check_frame(const console::Frame& f) {
    check_cursor(f);
    for (const auto& row : f.cells)
        for (const auto& cell : row)
            if (cell.colour.foreground > 15 || cell.colour.background > 7) std::abort();
}

// A display that checks the cursor of every frame it is shown and every cell of one frame in
// 32 (checking all 2000 cells each time would slow the fuzzer tenfold).
class CheckingDisplay final : public console::Display {
  public:
    void present(const console::Frame& frame) override {
        if (++presents_ % 32 == 0)
            check_frame(frame);
        else
            check_cursor(frame);
    }

  private:
    unsigned presents_ = 0;
};

}  // namespace fuzz
