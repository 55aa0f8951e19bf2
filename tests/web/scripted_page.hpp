// A page for in-process tests of the web front end: its clock is virtual, and a sleep runs the
// page's events scheduled before its timeout (keys, pastes, the tab hidden) the way the browser's
// event loop would, until one of them wakes the game; otherwise time jumps to the timeout. A
// sleep of zero runs every event already due.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "web/page.hpp"

namespace web_test {

using web::Nanos;

struct ScriptedPage final : web::Page {
    Nanos time{0};
    std::multimap<Nanos, std::function<void()>> events;
    std::vector<std::optional<Nanos>> sleeps;  // every sleep's timeout
    int wakes = 0;
    web::PackedFrame shown;
    int frames = 0;
    std::vector<std::string> announced;
    std::vector<std::pair<web::Wait, std::string>> waits;  // every wait begun, with its prompt
    std::vector<std::pair<web::Text, std::string>> texts;  // the game as text, piece by piece

    void at(Nanos when, std::function<void()> event) { events.emplace(when, std::move(event)); }

    Nanos clock() override { return time; }
    void sleep(std::optional<Nanos> timeout) override {
        sleeps.push_back(timeout);
        const std::optional<Nanos> until =
            timeout ? std::optional(time + *timeout) : std::optional<Nanos>();
        for (;;) {
            auto next = events.begin();
            if (next == events.end() || (until && next->first > *until)) {
                if (!until) throw std::logic_error("the game would sleep for ever");
                time = *until;
                return;
            }
            time = std::max(time, next->first);
            auto event = std::move(next->second);
            events.erase(next);
            const int before = wakes;
            event();
            if (wakes != before && timeout != Nanos{0}) return;
        }
    }
    void wake() override { ++wakes; }
    void show(const web::PackedFrame& frame) override {
        shown = frame;
        ++frames;
    }
    void announce(std::string_view line) override { announced.emplace_back(line); }
    void waiting(web::Wait wait, std::string_view prompt) override {
        waits.emplace_back(wait, prompt);
    }
    std::vector<std::string> kept;  // every game kept, in order; emptied when it is forgotten
    void keep_game(std::string_view snapshot) override { kept.emplace_back(snapshot); }
    void forget_game() override { kept.clear(); }
    void text(web::Text kind, std::string_view data) override { texts.emplace_back(kind, data); }
};

}  // namespace web_test
