// Terminal input bytes to key events: a push parser that is fed one byte at a time and told
// when input has paused, so it never reads a file descriptor itself. The sequences it knows
// live in one table in key_decoder.cpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "console/keyboard.hpp"

namespace console {

struct InputEvent {
    enum class Kind { key, break_key };
    Kind kind = Kind::key;
    KeyEvent key{};
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class KeyDecoder {
public:
    // How long a lone Esc (or any unfinished sequence) may wait for the rest of it.
    static constexpr std::chrono::milliseconds kTimeout{25};

    // Feeds one byte; every event it completes is appended to `out`.
    void feed(std::uint8_t byte, std::vector<InputEvent>& out);
    // True while a partial sequence is held: the caller should call timeout() once no byte has
    // come for kTimeout.
    bool pending() const;
    // Input paused: settle what is held (a lone Esc becomes Esc; a broken UTF-8 character "?";
    // an unfinished escape sequence is dropped).
    void timeout(std::vector<InputEvent>& out);

private:
    enum class State { ground, escape, csi, ss3, utf8, paste };
    State state_ = State::ground;
    std::string held_;  // the bytes of the sequence being read
    // ... implementation state as needed
};

}  // namespace console
