// Where finished frames go: a terminal, a canvas, or a test's record.
#pragma once

#include "console/screen.hpp"

namespace console {

class Display {
  public:
    virtual ~Display() = default;
    // Makes the frame visible before returning. Called after every console operation that
    // changes what is shown.
    virtual void present(const Frame& frame) = 0;
};

}  // namespace console
