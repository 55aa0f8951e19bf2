// The Page as the site's JavaScript provides it (web/page.js passes its handlers to the module
// as `Module.page`). Emscripten only.
#pragma once

#include "web/page.hpp"

namespace web {

class JsPage final : public Page {
  public:
    Nanos clock() override;
    void sleep(std::optional<Nanos> timeout) override;
    void wake() override;
    void show(const PackedFrame& frame) override;
    void announce(std::string_view line) override;
    void waiting(Wait wait, std::string_view prompt) override;
    void keep_game(std::string_view snapshot) override;
    void forget_game() override;
    void text(Text kind, std::string_view data) override;
};

}  // namespace web
