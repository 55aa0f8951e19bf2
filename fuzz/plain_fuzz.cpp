// The whole game in plain mode on virtual time, its input arbitrary bytes read as lines: it must
// never crash, it ends with status 0 when the input runs out, and what it writes is UTF-8 text
// of whole lines with no control byte but the line feed, so that no input can make it write an
// escape sequence.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/console.hpp"
#include "console/utf8.hpp"
#include "engine/game_state.hpp"
#include "plain/line_input.hpp"
#include "plain/plain_text.hpp"
#include "posix/charset.hpp"
#include "story/story.hpp"
#include "support/headless.hpp"

namespace {

void check_text(std::string_view out) {
    console::Utf8Decoder decoder;
    for (char c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f) std::abort();
        const auto result = decoder.feed(byte);
        if (result.status == console::Utf8Decoder::Status::invalid ||
            result.status == console::Utf8Decoder::Status::invalid_before)
            std::abort();
    }
    if (decoder.pending()) std::abort();
    if (!out.empty() && out.back() != '\n') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const os::Charset utf8;
    plain::PlainText text(utf8, true);
    plain::InputLines feed(utf8, [&](std::string_view line) { text.key_wait_line(line); });
    feed.feed(std::string_view(reinterpret_cast<const char*>(data), size));
    feed.finish();
    console::Keyboard keyboard;
    headless::VirtualEvents events;
    headless::RecordingDisplay display;
    console::Console console(keyboard, events, display, &text);
    // Each wait is given what it asks for; nothing left to give is the end of input, which
    // closes the keyboard.
    events.on_idle = [&](console::Keyboard& kb, console::Awaited what) {
        return feed.give(kb, what);
    };
    engine::GameState state;
    engine::init_game_state(state);
    try {
        story::play(console, state);
    } catch (const console::ProgramEnd& end) {
        if (end.status != 0) std::abort();
        check_text(text.pending());
        return 0;
    }
    std::abort();  // play never returns
}
