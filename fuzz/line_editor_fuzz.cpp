// Any key stream through read_line: the line never exceeds 255 characters, the screen keeps its
// invariants, and the returned field is part of what was typed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/console.hpp"
#include "console/line_editor.hpp"
#include "frame_check.hpp"
#include "support/headless.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    console::LineEditor editor;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto key = data[i] == 0 ? console::KeyEvent::special(data[i + 1])
                                      : console::KeyEvent::character(data[i]);
        console::edit_line(editor, key);
        if (editor.buffer.size() > console::LineEditor::kMaxLength) std::abort();
    }
    if (console::first_field(editor.buffer).size() > editor.buffer.size()) std::abort();

    // The same keys through the console, starting from a corner of the screen the first byte picks.
    console::Keyboard keyboard;
    headless::VirtualEvents events;
    fuzz::CheckingDisplay display;
    console::Console console(keyboard, events, display);
    if (size > 0) console.move_cursor(1 + data[0] % 25, 1 + data[0] % 80);
    std::size_t next = 1;
    events.on_idle = [&](console::Keyboard& kb, console::Awaited) {
        if (next + 1 >= size) return false;
        kb.push(data[next] == 0 ? console::KeyEvent::special(data[next + 1])
                                : console::KeyEvent::character(data[next]));
        next += 2;
        return true;
    };
    try {
        for (;;) {
            const std::string line = console.read_line("COMMAND [A,X]");
            if (line.size() > console::LineEditor::kMaxLength) std::abort();
        }
    } catch (const console::ProgramEnd& end) {
        if (end.status != 0) std::abort();
        fuzz::check_frame(console.screen().frame());
    }
    return 0;
}
