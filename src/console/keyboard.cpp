#include "console/keyboard.hpp"

namespace console {

void Keyboard::signal_change() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
    }
    changed_.notify_all();
}

void Keyboard::push(KeyEvent key) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() < kCapacity) queue_.push_back(key);
        key_pressed_.store(true);
        ++generation_;
    }
    changed_.notify_all();
}

void Keyboard::request_break() {
    // The break key goes down like any key, so it also cuts a pause short.
    key_pressed_.store(true);
    break_.store(true);
    signal_change();
}

void Keyboard::close() {
    closed_.store(true);
    signal_change();
}

void Keyboard::notify() {
    signal_change();
}

std::optional<KeyEvent> Keyboard::pop() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    KeyEvent key = queue_.front();
    queue_.pop_front();
    return key;
}

bool Keyboard::empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

std::size_t Keyboard::size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void Keyboard::clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

void Keyboard::wait_until(std::optional<Clock::time_point> deadline) {
    std::unique_lock lock(mutex_);
    auto news = [this] { return generation_ != seen_generation_; };
    if (deadline)
        changed_.wait_until(lock, *deadline, news);
    else
        changed_.wait(lock, news);
    seen_generation_ = generation_;
}

}  // namespace console
