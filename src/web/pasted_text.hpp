// Text that arrives without keys, a paste or what an input method, a phone's keyboard or
// dictation put into the page, typed under the rules of a terminal's bracketed paste: the text
// goes through the terminal's key decoder between the paste's start and end markers, so it
// types its characters (and Tab and Enter) but can neither edit the line nor break the game.
#pragma once

#include <string_view>
#include <vector>

#include "console/keyboard.hpp"
#include "terminal/key_decoder.hpp"

namespace web {

class PastedText {
  public:
    // A paste may come in pieces: begin(), feed() as often as needed, end().
    void begin(std::vector<console::InputEvent>& out);
    // Line ends become Enter, as a terminal pastes them (CR LF, LF and CR alike); ESC is
    // dropped, so that no pasted text can end the paste early and be read as keys.
    void feed(std::string_view utf8, std::vector<console::InputEvent>& out);
    void end(std::vector<console::InputEvent>& out);

  private:
    void put(std::uint8_t byte, std::vector<console::InputEvent>& out);

    terminal::KeyDecoder decoder_;
    bool after_cr_ = false;
};

// A whole text at once.
std::vector<console::InputEvent> pasted_events(std::string_view utf8);

}  // namespace web
