/*
 * Takes keys off the queue in typing order; a break only sets flags and is never popped.
 */
#include "console/keyboard.hpp"

namespace console {

void Keyboard::request_break() {
    key_pressed_ = true;
    break_ = true;
}

std::optional<KeyEvent> Keyboard::pop() {
    if (queue_.empty()) return std::nullopt;
    const KeyEvent key = queue_.front();
    queue_.pop_front();
    return key;
}

}  // namespace console
