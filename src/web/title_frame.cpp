// A tool of the site's build: prints the first frame of the title in each language, as the page
// draws frames (web::pack), so that the page can paint it before the game has loaded.
//
//   node title_frame.js     -> {"fi":[2000 cells],"en":[...]}
//
// The game runs on a console of its own until its first pause: what it has drawn by then is the
// first frame a player sees.
#include <cstdio>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "engine/game_state.hpp"
#include "story/language.hpp"
#include "story/story.hpp"
#include "web/web_display.hpp"

namespace {

struct FirstPause {};

class Frames final : public console::Display {
  public:
    void present(const console::Frame& frame) override { last = frame; }
    console::Frame last{};
};

// No time passes and no key comes: the first pause ends the run.
class UntilFirstPause final : public console::EventSource {
  public:
    console::Nanos now() override { return console::Nanos{0}; }
    void wait(console::Keyboard&, console::Awaited what, std::optional<console::Nanos>) override {
        if (what == console::Awaited::pause_begins || what == console::Awaited::press ||
            what == console::Awaited::key || what == console::Awaited::line) {
            throw FirstPause{};
        }
    }
};

std::string first_frame(const story::Language& language) {
    console::Keyboard keyboard;
    UntilFirstPause events;
    Frames display;
    console::Console console{keyboard, events, display};
    engine::GameState state;
    engine::init_game_state(state);
    try {
        story::play(console, state, language);
    } catch (const FirstPause&) {
    }
    std::string cells;
    for (const std::uint16_t cell : web::pack(display.last).cells)
        cells += (cells.empty() ? "" : ",") + std::to_string(cell);
    return cells;
}

}  // namespace

int main() {
    std::string out = "{";
    for (const story::Language& language : story::languages()) {
        if (out.size() > 1) out += ",";
        out += "\"" + std::string(language.code) + "\":[" + first_frame(language) + "]";
    }
    std::puts((out + "}").c_str());
}
