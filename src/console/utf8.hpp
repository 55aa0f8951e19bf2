// UTF-8, decoded one byte at a time: the one decoder behind the compile-time text literals, the
// conversion of typed text and the terminal's key decoder, so that all three agree on what is
// valid. A sequence is valid when it is the shortest form of a scalar value (no surrogates, at
// most U+10FFFF); anything else counts as one bad character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace console {

class Utf8Decoder {
  public:
    enum class Status : std::uint8_t {
        incomplete,      // the byte was taken; more must follow
        complete,        // `ch` is a whole character
        invalid,         // a bad character ended here
        invalid_before,  // the character before was cut short; the byte was not taken
    };
    struct Result {
        Status status;
        char32_t ch = 0;
    };

    // Feeds one byte. After invalid_before the caller feeds the same byte again, to a decoder
    // that is now at rest.
    constexpr Result feed(std::uint8_t byte) {
        if (length_ == 0) {
            if (byte < 0x80) return {Status::complete, byte};
            // A stray continuation byte, or a lead that no valid form starts with.
            if (byte < 0xC0 || byte >= 0xF8) return {Status::invalid};
            length_ = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            seen_ = 1;
            ch_ = byte & (length_ == 2 ? 0x1F : length_ == 3 ? 0x0F : 0x07);
            return {Status::incomplete};
        }
        if ((byte & 0xC0) != 0x80) {
            reset();
            return {Status::invalid_before};
        }
        ch_ = (ch_ << 6) | (byte & 0x3F);
        if (++seen_ < length_) return {Status::incomplete};
        constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool valid =
            ch_ >= kShortest[length_] && ch_ <= 0x10FFFF && !(ch_ >= 0xD800 && ch_ <= 0xDFFF);
        const char32_t ch = ch_;
        reset();
        return valid ? Result{Status::complete, ch} : Result{Status::invalid};
    }

    // Whether a character has begun and not yet ended.
    constexpr bool pending() const { return length_ != 0; }
    constexpr void reset() {
        length_ = 0;
        seen_ = 0;
        ch_ = 0;
    }

  private:
    std::uint8_t length_ = 0;  // bytes the character needs in all; 0 at rest
    std::uint8_t seen_ = 0;
    char32_t ch_ = 0;
};

// Appends the UTF-8 form of a character.
void append_utf8(std::string& out, char32_t c);

}  // namespace console
