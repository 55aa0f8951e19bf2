// The browser's EventSource. The page's JavaScript runs only while the game waits (the game's
// code runs to its next wait without giving the browser its event loop back), so every key the
// page hands over is put into the keyboard at once, from within a wait, and wakes it.
//
// Game time is the page's clock less the time the tab was hidden: while nobody can see it, the
// game is held, as the terminal holds it while its window is too small, so that a pause neither
// runs out unseen nor lasts longer for it.
#pragma once

#include <optional>
#include <string_view>

#include "console/front_end.hpp"
#include "web/key_translation.hpp"
#include "web/page.hpp"
#include "web/pasted_text.hpp"

namespace web {

class WebEvents final : public console::EventSource {
  public:
    WebEvents(console::Keyboard& keyboard, Page& page);

    Nanos now() override;
    // A look without waiting (and a pause's start) takes one turn of the browser's event loop:
    // keys typed while the game was busy are still in its queue. A break check takes none: the
    // break key comes in with the keys.
    void wait(console::Keyboard& keyboard, console::Awaited what,
              std::optional<Nanos> deadline) override;

    // From the page. Returns whether the page should keep the key from the browser.
    bool key(const DomKey& key);
    // Pasted text, in pieces if long: returns whether more text could still be taken, so that
    // a huge paste stops once the type-ahead queue is full.
    bool paste_begin();
    bool paste(std::string_view utf8);
    void paste_end();
    void break_key();
    void set_hidden(bool hidden);

  private:
    void wait_until(console::Keyboard& keyboard, std::optional<Nanos> deadline);
    void deliver(const std::vector<console::InputEvent>& events);
    bool room() const { return keyboard_.size() < console::Keyboard::kCapacity; }

    console::Keyboard& keyboard_;
    Page& page_;
    PastedText paste_;
    std::vector<console::InputEvent> pasted_;
    bool news_ = false;
    console::HeldTime hold_;  // the game's time stands still while the tab is hidden
};

}  // namespace web
