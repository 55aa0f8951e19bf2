// Any byte stream, with input pauses anywhere, must decode without crashing, stalling or
// inventing characters outside the key event contract.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "terminal/key_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    terminal::KeyDecoder decoder;
    std::vector<console::InputEvent> events;
    // A first byte of BEL: a query is open, as at start-up, so that a lone ESC is held longer.
    if (size > 0 && data[0] == 0x07) decoder.expect_answer();
    // Byte 0xFF followed by a byte b means "input paused here" when b is odd, so the fuzzer can
    // split sequences anywhere, and "silent for a paste's timeout" when b is 0xFE; otherwise
    // the 0xFF itself is fed.
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 1 < size && ((data[i + 1] & 1) || data[i + 1] == 0xFE)) {
            if (data[i + 1] == 0xFE && decoder.in_paste()) decoder.end_paste();
            if (decoder.pending()) decoder.timeout(events);
            ++i;
            continue;
        }
        decoder.feed(data[i], events);
    }
    if (decoder.pending()) decoder.timeout(events);
    if (decoder.pending()) std::abort();  // a timeout must settle everything held
    if (decoder.in_paste()) {
        decoder.end_paste();
        if (decoder.pending() || decoder.in_paste()) std::abort();  // so must a paste's
    }
    decoder.take_replies();
    for (const auto& e : events)
        if (e.kind == console::InputEvent::Kind::key && e.key.code != 0 && e.key.extended != 0)
            std::abort();
    return 0;
}
