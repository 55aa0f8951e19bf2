#include "web/web_events.hpp"

namespace web {

WebEvents::WebEvents(console::Keyboard& keyboard, Page& page) : keyboard_(keyboard), page_(page) {}

Nanos WebEvents::now() {
    const Nanos t = page_.clock();
    return t - held_total_ - (hidden_since_ ? t - *hidden_since_ : Nanos{0});
}

void WebEvents::wait(console::Keyboard& keyboard, std::optional<Nanos> deadline) {
    news_ = false;
    for (;;) {
        if (news_ || keyboard.break_requested()) return;
        std::optional<Nanos> timeout;
        if (deadline && !hidden_since_) {
            const Nanos left = *deadline - now();
            if (left <= Nanos{0}) return;
            timeout = left;
        }
        page_.sleep(timeout);
    }
}

void WebEvents::take_pending(console::Keyboard&) {
    page_.sleep(Nanos{0});
}

void WebEvents::deliver(const std::vector<console::InputEvent>& events) {
    if (events.empty()) return;
    for (const console::InputEvent& event : events) keyboard_.deliver(event);
    news_ = true;
    page_.wake();
}

bool WebEvents::key(const DomKey& key) {
    KeyResult result = translate_key(key);
    deliver(result.events);
    return result.take;
}

bool WebEvents::paste_begin() {
    pasted_.clear();
    paste_.begin(pasted_);
    return room();
}

bool WebEvents::paste(std::string_view utf8) {
    paste_.feed(utf8, pasted_);
    deliver(pasted_);
    pasted_.clear();
    return room();
}

void WebEvents::paste_end() {
    paste_.end(pasted_);
    deliver(pasted_);
    pasted_.clear();
}

void WebEvents::break_key() {
    deliver({console::InputEvent::break_key()});
}

void WebEvents::set_hidden(bool hidden) {
    const Nanos t = page_.clock();
    if (hidden && !hidden_since_) hidden_since_ = t;
    if (!hidden && hidden_since_) {
        held_total_ += t - *hidden_since_;
        hidden_since_.reset();
    }
    // A wait with a deadline works out its timeout again.
    page_.wake();
}

}  // namespace web
