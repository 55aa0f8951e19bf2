/*
 * Feeds what the page reports into the game's keyboard and puts the game to sleep until something
 * arrives. Keys, pastes and breaks all pass through deliver(), which fills the keyboard, sets
 * news_ and wakes the page; wait_until() then finds news_ set and returns. Hiding or showing the
 * tab wakes the sleeper without news, so it goes round its loop again.
 */
#include "web/web_events.hpp"

namespace web {

WebEvents::WebEvents(console::Keyboard& keyboard, Page& page) : keyboard_(keyboard), page_(page) {}

Nanos WebEvents::now() {
    return hold_.game_time(page_.clock());
}

void WebEvents::wait(console::Keyboard& keyboard, console::Awaited what,
                     std::optional<Nanos> deadline) {
    using console::Awaited;
    switch (what) {
        case Awaited::break_check:
            return;
        case Awaited::pause_begins:
            return page_.sleep(Nanos{0});
        case Awaited::line:
        case Awaited::key:
            if (deadline && *deadline <= now()) return page_.sleep(Nanos{0});
            return wait_until(keyboard, deadline);
        case Awaited::press:
            return wait_until(keyboard, deadline);
    }
}

void WebEvents::wait_until(console::Keyboard& keyboard, std::optional<Nanos> deadline) {
    // Cleared before the first sleep, so that input from an earlier wait cannot end this one.
    news_ = false;
    for (;;) {
        if (news_ || keyboard.break_requested()) return;
        std::optional<Nanos> timeout;
        // Held time stands still, so a timeout would mean nothing: the sleep is open-ended until
        // set_hidden() or input wakes it.
        if (deadline && !hold_.held()) {
            const Nanos left = *deadline - now();
            if (left <= Nanos{0}) return;
            timeout = left;
        }
        page_.sleep(timeout);
    }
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
    // Emptied after delivery, or the next piece would type these events again.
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
    hold_.set_held(hidden, page_.clock());
    // A wait with a deadline works out its timeout again.
    page_.wake();
}

}  // namespace web
