#include "web/pasted_text.hpp"

namespace web {

void PastedText::put(char32_t c, std::vector<console::InputEvent>& out) {
    if (const auto key = text_.key(c)) out.push_back(console::InputEvent::of(*key));
}

void PastedText::begin(std::vector<console::InputEvent>&) {
    utf8_.reset();
    text_ = {};
}

void PastedText::feed(std::string_view utf8, std::vector<console::InputEvent>& out) {
    using Status = console::Utf8Decoder::Status;
    for (char b : utf8) {
        const auto byte = static_cast<unsigned char>(b);
        const auto result = utf8_.feed(byte);
        if (result.status == Status::incomplete) continue;
        if (result.status == Status::complete) {
            put(result.ch, out);
            continue;
        }
        put(U'\uFFFD', out);  // what the code page lacks: "?"
        // The byte that cut a character short starts the next one.
        if (result.status == Status::invalid_before) feed(std::string_view(&b, 1), out);
    }
}

void PastedText::end(std::vector<console::InputEvent>& out) {
    if (utf8_.pending()) put(U'\uFFFD', out);  // a character cut short at the very end
    utf8_.reset();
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
