// Where finished frames go: a real terminal, or nowhere in tests.
#pragma once

#include "console/screen.hpp"

namespace console {

class Display {
  public:
    virtual ~Display() = default;
    // Makes the frame visible before returning. Called after every console operation, and
    // again after every wake-up while waiting, so that a display can repaint after a resize.
    virtual void present(const Frame& frame) = 0;
};

}  // namespace console
