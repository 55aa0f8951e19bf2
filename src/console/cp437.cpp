/*
 * Converts whole strings between code page 437 and UTF-8 at run time, by table lookup one way and
 * byte-by-byte decoding the other.
 */
#include "console/cp437.hpp"

namespace console {

std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Where char is signed, bytes from 0x80 up would be negative indexes without the cast.
    for (char b : bytes) append_utf8(out, kCp437Glyphs[static_cast<unsigned char>(b)]);
    return out;
}

std::string utf8_to_cp437(std::string_view utf8) {
    std::string out;
    Utf8Decoder decoder;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto result = decoder.feed(static_cast<unsigned char>(utf8[i]));
        switch (result.status) {
            case Utf8Decoder::Status::incomplete:
                break;
            case Utf8Decoder::Status::complete: {
                const auto byte = result.ch == 0 ? std::nullopt : unicode_to_cp437(result.ch);
                out.push_back(byte ? static_cast<char>(*byte) : '?');
                break;
            }
            case Utf8Decoder::Status::invalid:
                out.push_back('?');
                break;
            case Utf8Decoder::Status::invalid_before:
                out.push_back('?');
                // Cancels the loop's own step, so this byte is fed again and isn't lost with the
                // broken sequence before it.
                --i;  // the byte starts afresh
                break;
        }
    }
    // Input that stops inside a sequence gets one mark for the unfinished part, however many bytes
    // it had.
    if (decoder.pending()) out.push_back('?');
    return out;
}

}  // namespace console
