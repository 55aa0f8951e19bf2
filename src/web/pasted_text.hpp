// Text that arrives without keys, a paste or what an input method, a phone's keyboard or
// dictation put into the page, typed as text under the PC keyboard's rules for it
// (console::pc_keyboard::TextKeys): it types its characters (and Tab and Enter) but can
// neither edit the line nor break the game.
#pragma once

#include <string_view>
#include <vector>

#include "console/keyboard.hpp"
#include "console/pc_keyboard.hpp"
#include "console/utf8.hpp"

namespace web {

class PastedText {
  public:
    // A paste may come in pieces: begin(), feed() as often as needed, end().
    void begin(std::vector<console::InputEvent>& out);
    // Line ends become Enter (CR LF, LF and CR alike); control characters are dropped. Text
    // that is no valid UTF-8 gives one "?" for each bad character.
    void feed(std::string_view utf8, std::vector<console::InputEvent>& out);
    void end(std::vector<console::InputEvent>& out);

  private:
    void put(char32_t c, std::vector<console::InputEvent>& out);

    console::Utf8Decoder utf8_;
    console::pc_keyboard::TextKeys text_;
};

// A whole text at once.
std::vector<console::InputEvent> pasted_events(std::string_view utf8);

}  // namespace web
