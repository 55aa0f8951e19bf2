// The whole game on the headless console, driven by arbitrary key events: it must never crash,
// every frame keeps its invariants, and it ends (when the keys run out) with status 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/console.hpp"
#include "engine/game_state.hpp"
#include "frame_check.hpp"
#include "story/story.hpp"
#include "support/headless.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    console::Keyboard keyboard;
    headless::VirtualEvents events;
    fuzz::CheckingDisplay display;
    console::Console console(keyboard, events, display);
    engine::GameState state;
    engine::init_game_state(state);
    std::size_t next = 0;
    // Each byte is a key; 0 takes the next byte as an extended code; 28 is the break key.
    events.on_idle = [&](console::Keyboard& kb, console::Awaited) {
        if (next >= size) return false;
        const std::uint8_t b = data[next++];
        if (b == 28) {
            kb.request_break();
        } else if (b == 0) {
            kb.push(console::KeyEvent::special(next < size ? data[next++] : 72));
        } else {
            kb.push(console::KeyEvent::character(b));
        }
        return true;
    };
    try {
        story::play(console, state);
    } catch (const console::ProgramEnd& end) {
        if (end.status != 0) std::abort();
        fuzz::check_frame(console.screen().frame());
        return 0;
    }
    std::abort();  // play never returns
}
