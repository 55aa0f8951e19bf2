// Any text as a game kept by the browser: the decoder never takes one it could not run; one it
// takes encodes to the very same text, and the game goes on from its prompt (and ends when the
// keys run out) with every frame keeping its invariants. The first byte picks how the rest is
// used: as the text itself; as a snapshot's bytes, sealed with their CRC so that the checks
// behind it are reached; or written over a real snapshot's bytes (at the offset the next two
// bytes give), sealed, so that whole, almost sound snapshots are tried too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "engine/snapshot.hpp"
#include "frame_check.hpp"
#include "story/story.hpp"
#include "support/headless.hpp"

namespace {

namespace format = engine::snapshot_format;

std::string sealed(std::string bytes) {
    const std::uint32_t crc = format::crc32(bytes);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(crc >> (8 * i));
    return format::to_base64(bytes);
}

// The bytes without their CRC of a game kept at the bank's prompt.
const std::string& real_snapshot() {
    static const std::string bytes = [] {
        struct Keep final : engine::Checkpoint {
            std::string text;
            void reached(const engine::Snapshot& s) override {
                text = engine::encode_snapshot(s, story::the_story(), "fi");
            }
        } keep;
        headless::HeadlessConsole h;
        headless::type(h.keyboard, "A\rB\rA\r");
        engine::GameState state;
        engine::init_game_state(state);
        try {
            engine::run_game(h.console, state, story::the_story(), engine::SceneId::briefing,
                             &keep);
        } catch (const console::ProgramEnd&) {
        }
        std::string b = *format::from_base64(keep.text);
        b.resize(b.size() - 4);
        return b;
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string text;
    switch (data[0] % 3) {
        case 0:
            text = rest;
            break;
        case 1:
            text = sealed(std::string(rest));
            break;
        default: {
            std::string bytes = real_snapshot();
            if (rest.size() < 2) return 0;
            const std::size_t at =
                (static_cast<std::uint8_t>(rest[0]) | static_cast<std::uint8_t>(rest[1]) << 8) %
                bytes.size();
            bytes.replace(at, rest.size() - 2, rest.substr(2));
            text = sealed(bytes);
        }
    }
    const engine::Story& story = story::the_story();
    const engine::DecodedSnapshot decoded = engine::decode_snapshot(text, story, "fi");
    if (!decoded.snapshot) return 0;
    if (engine::encode_snapshot(*decoded.snapshot, story, "fi") != text) std::abort();

    console::Keyboard keyboard;
    headless::VirtualEvents events;
    fuzz::CheckingDisplay display;
    console::Console console(keyboard, events, display);
    engine::GameState state;
    try {
        story::resume(console, state, *decoded.snapshot, story::default_language());
    } catch (const console::ProgramEnd& end) {
        if (end.status != 0) std::abort();
        fuzz::check_frame(console.screen().frame());
        return 0;
    }
    std::abort();  // resume never returns
}
