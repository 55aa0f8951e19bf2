/*
 * Fills and drains the queue of typed keys. deliver() routes each front-end event to push(),
 * press() or request_break(); a break stays a flag outside the queue, so pop() never returns it.
 */
#include "console/keyboard.hpp"

namespace console {

void Keyboard::push(KeyEvent key) {
    enqueue(key);
    key_pressed_ = true;
}

void Keyboard::enqueue(KeyEvent key) {
    // When full, the newest key is lost and those already waiting keep their order.
    if (queue_.size() < kCapacity) queue_.push_back(key);
}

void Keyboard::request_break() {
    key_pressed_ = true;
    break_ = true;
}

void Keyboard::deliver(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::key:
            return push(event.key);
        case InputEvent::Kind::press:
            return press();
        case InputEvent::Kind::break_key:
            return request_break();
    }
}

std::optional<KeyEvent> Keyboard::pop() {
    if (queue_.empty()) return std::nullopt;
    const KeyEvent key = queue_.front();
    queue_.pop_front();
    return key;
}

}  // namespace console
