/*
 * Passes each byte straight through as one character key event, holding nothing between calls.
 */
#include "console/key_decoder.hpp"

namespace console {
void KeyDecoder::feed(std::uint8_t byte, std::vector<InputEvent>& out) {
    out.push_back({InputEvent::Kind::key, KeyEvent::character(byte)});
}
bool KeyDecoder::pending() const { return false; }
void KeyDecoder::timeout(std::vector<InputEvent>&) {}
}  // namespace console
