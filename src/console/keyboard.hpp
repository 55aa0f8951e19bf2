// The keyboard queue and its two flags, shared between the thread that decodes terminal input
// and the game's own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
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

namespace extended {
inline constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79,
                              kPageUp = 73, kPageDown = 81, kInsert = 82, kDelete = 83,
                              kF1 = 59;  // F1-F10 are 59-68
}  // namespace extended

// A bounded FIFO of key events (type-ahead), the key-pressed flag, the break request, and the
// end-of-input mark. Filled by whatever reads the keys (the terminal's clock while the game
// waits, a test's virtual clock), drained by the console; safe to fill from another thread,
// and every change wakes a waiter in wait_until().
class Keyboard {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kCapacity = 4096;

    // Queues a key; a full queue drops it. The key-pressed flag is set either way.
    void push(KeyEvent key);
    // The break key: never queued, only requested.
    void request_break();
    // No more keys will ever come (end of input, terminal gone).
    void close();
    // Wakes a waiter without any key, so that it can look at other news (a resize, say).
    void notify();

    std::optional<KeyEvent> pop();
    bool empty() const;
    std::size_t size() const;
    void clear();

    bool key_pressed() const { return key_pressed_.load(); }
    void clear_key_pressed() { key_pressed_.store(false); }
    bool break_requested() const { return break_.load(); }
    void clear_break() { break_.store(false); }
    bool closed() const { return closed_.load(); }

    // Blocks until something changed since the last call (a key, a break, close, notify) or
    // the deadline passes; without a deadline, only the former. Spurious returns are allowed.
    void wait_until(std::optional<Clock::time_point> deadline);

  private:
    void signal_change();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<KeyEvent> queue_;
    std::uint64_t generation_ = 0;  // bumped on every change, guarded by mutex_
    std::uint64_t seen_generation_ = 0;
    std::atomic<bool> key_pressed_{false};
    std::atomic<bool> break_{false};
    std::atomic<bool> closed_{false};
};

}  // namespace console
