#include "web/pasted_text.hpp"

namespace web {

namespace {
constexpr std::string_view kPasteBegin = "\x1b[200~", kPasteEnd = "\x1b[201~";
}  // namespace

void PastedText::put(std::uint8_t byte, std::vector<console::InputEvent>& out) {
    decoder_.feed(byte, out);
}

void PastedText::begin(std::vector<console::InputEvent>& out) {
    decoder_ = {};
    after_cr_ = false;
    for (char b : kPasteBegin) put(static_cast<std::uint8_t>(b), out);
}

void PastedText::feed(std::string_view utf8, std::vector<console::InputEvent>& out) {
    for (char c : utf8) {
        const auto byte = static_cast<std::uint8_t>(c);
        const bool lf_after_cr = byte == '\n' && after_cr_;
        after_cr_ = byte == '\r';
        if (lf_after_cr || byte == 0x1B) continue;
        put(byte == '\n' ? '\r' : byte, out);
    }
}

void PastedText::end(std::vector<console::InputEvent>& out) {
    for (char b : kPasteEnd) put(static_cast<std::uint8_t>(b), out);
    decoder_.timeout(out);  // a character cut short at the very end becomes "?"
}

std::vector<console::InputEvent> pasted_events(std::string_view utf8) {
    std::vector<console::InputEvent> out;
    PastedText text;
    text.begin(out);
    text.feed(utf8, out);
    text.end(out);
    return out;
}

}  // namespace web
