// The browser's Display: each frame is packed as the VGA's text memory would hold it and handed
// to the page, which draws it on its canvas (web/vga.js) when the game next waits.
#pragma once

#include "console/front_end.hpp"
#include "web/page.hpp"

namespace web {

PackedFrame pack(const console::Frame& frame);

class WebDisplay final : public console::Display {
  public:
    explicit WebDisplay(Page& page) : page_(page) {}
    void present(const console::Frame& frame) override;

  private:
    Page& page_;
    PackedFrame packed_;
};

}  // namespace web
