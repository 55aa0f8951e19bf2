// The keyboard as the console sees it: the queue of key events typed ahead, the key-pressed
// flag, the break request and the end of input. The game runs on one thread and front ends
// fill this only on it: from within the console's waits, and from the display while it shows a
// frame (the terminal's output, stalled by a terminal that takes no more, reads keys meanwhile);
// so it is a plain queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace console {

// One key press: a code page 437 character (1-255), or a key without character (code 0) with
// its extended code in the IBM PC numbering (72 Up, 75 Left, 59 F1, ...).
struct KeyEvent {
    std::uint8_t code = 0;
    std::uint8_t extended = 0;

    static constexpr KeyEvent character(std::uint8_t c) { return {c, 0}; }
    static constexpr KeyEvent special(std::uint8_t ext) { return {0, ext}; }
    bool has_character() const { return code != 0; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The keys every front end names, by their extended code; the codes of the modifier
// combinations are the PC keyboard's (pc_keyboard.cpp).
namespace extended {
inline constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79,
                              kPageUp = 73, kPageDown = 81, kInsert = 82, kDelete = 83,
                              kF1 = 59;                // F1-F10 are 59-68
inline constexpr std::uint8_t kF11 = 133, kF12 = 134;  // codes of their own, after the others
inline constexpr std::uint8_t kKeypad5 = 76;           // the number pad's 5 with Num Lock off
inline constexpr std::uint8_t kShiftTab = 15;
}  // namespace extended

// The control characters that keys type and the game acts on (code page 437 bytes below 32, and
// 127), the one place every part takes them from.
namespace control {
inline constexpr std::uint8_t kBackspace = 8, kTab = 9, kLineFeed = 10, kEnter = 13, kEsc = 27,
                              kDel = 127;  // a terminal's Backspace; the PC's Ctrl+Backspace
}  // namespace control

// What a front end's input gives the console: a key event, a key that went down without one
// (a modifier alone), or the break key.
struct InputEvent {
    enum class Kind : std::uint8_t { key, press, break_key };
    Kind kind = Kind::key;
    KeyEvent key{};

    static constexpr InputEvent of(KeyEvent key) { return {Kind::key, key}; }
    static constexpr InputEvent character(std::uint8_t c) { return of(KeyEvent::character(c)); }
    static constexpr InputEvent special(std::uint8_t ext) { return of(KeyEvent::special(ext)); }
    static constexpr InputEvent press() { return {Kind::press, {}}; }
    static constexpr InputEvent break_key() { return {Kind::break_key, {}}; }
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class Keyboard {
  public:
    static constexpr std::size_t kCapacity = 4096;

    // Queues a key; a full queue drops it. The key-pressed flag is set either way.
    void push(KeyEvent key) {
        enqueue(key);
        key_pressed_ = true;
    }
    // Queues a key whose press was already counted (when its first byte came): it does not
    // set the key-pressed flag again, so it cannot end a pause that began after it was typed.
    void enqueue(KeyEvent key) {
        if (queue_.size() < kCapacity) queue_.push_back(key);
    }
    // A key went down that delivers no key event (Shift alone, say): it still ends a pause.
    void press() { key_pressed_ = true; }
    // The break key: never queued, only requested. It goes down like any key, so it also
    // ends a pause.
    void request_break();
    // No more keys will ever come (end of input, terminal gone).
    void close() { closed_ = true; }
    void deliver(const InputEvent& event) {
        switch (event.kind) {
            case InputEvent::Kind::key:
                return push(event.key);
            case InputEvent::Kind::press:
                return press();
            case InputEvent::Kind::break_key:
                return request_break();
        }
    }

    std::optional<KeyEvent> pop();
    // Drops the keys at the front of the queue for which `drop(key)` is true.
    template <typename Predicate>
    void drop_while(Predicate drop) {
        while (!queue_.empty() && drop(queue_.front())) queue_.pop_front();
    }
    bool empty() const { return queue_.empty(); }
    std::size_t size() const { return queue_.size(); }
    void clear() { queue_.clear(); }

    bool key_pressed() const { return key_pressed_; }
    void clear_key_pressed() { key_pressed_ = false; }
    bool break_requested() const { return break_; }
    void clear_break() { break_ = false; }
    bool closed() const { return closed_; }

  private:
    std::deque<KeyEvent> queue_;
    bool key_pressed_ = false;
    bool break_ = false;
    bool closed_ = false;
};

}  // namespace console
