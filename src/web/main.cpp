// The game in the browser: what the page's JavaScript calls (web/page.js). harkimus_play runs
// one game from the title to its end, in the language that harkimus_language chose from the
// page's program arguments, or from the command prompt of the game the page kept from an
// earlier visit (harkimus_saved_game); the page hands keys to the game's event source, whose
// address it learns from started().
#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "engine/game_state.hpp"
#include "engine/snapshot.hpp"
#include "story/messages.hpp"
#include "story/story.hpp"
#include "web/announcer.hpp"
#include "web/page_bridge.hpp"
#include "web/saved_game.hpp"
#include "web/text_view.hpp"
#include "web/web_display.hpp"
#include "web/web_events.hpp"

EM_JS(void, harkimus_js_started, (void* events), { Module.page.started(events); });
EM_JS(void, harkimus_js_ended, (int status), { Module.page.ended(status); });
EM_JS(void, harkimus_js_failed, (const char* what), { Module.page.failed(UTF8ToString(what)); });
EM_JS(void, harkimus_js_saved_game_refused, (const char* why),
      { Module.page.savedGameRefused(UTF8ToString(why)); });

namespace {

// The transcript goes to the text view and to the screen reader's lines alike, the text view
// first: the announcer tells the page of a wait, which finds the text view's lines there.
struct BothTranscripts final : console::Transcript {
    console::Transcript& first;
    console::Transcript& second;
    BothTranscripts(console::Transcript& a, console::Transcript& b) : first(a), second(b) {}
    void on_event(const console::TranscriptEvent& event) override {
        first.on_event(event);
        second.on_event(event);
    }
};

// One game: everything it needs, on the heap, where its address stays put while the game's
// stack is unwound and rewound.
struct WebRun {
    console::Keyboard keyboard;
    web::JsPage page;
    web::WebEvents events{keyboard, page};
    web::WebDisplay display{page};
    console::Console console{keyboard, events, display};
    web::Announcer announcer{page, console.screen()};
    web::TextView text_view{page, console.screen()};
    BothTranscripts transcripts{text_view, announcer};
    engine::GameState state;
};

web::WebEvents& events_at(void* events) {
    return *static_cast<web::WebEvents*>(events);
}

}  // namespace

extern "C" {

// The page's program arguments, "--lang CODE" (web/page.js): the language of the game, or
// nullptr after the page has been told what was wrong and that no game runs. The page is no
// command line: its language is all it passes, and the options of the native program (the
// terminal's) have no meaning here. The arguments are read here, on the page's stack, and never
// again once a game waits.
EMSCRIPTEN_KEEPALIVE const story::Language* harkimus_language(int argc, const char* const* argv) {
    const std::vector<std::string_view> arguments(argv, argv + argc);
    const story::Language* language = nullptr;
    if (arguments.size() == 2 && arguments[0] == "--lang")
        language = story::find_language(arguments[1]);
    else if (arguments.empty())
        language = &story::default_language();
    if (!language) {
        const story::Messages& words = *story::default_language().messages;
        const std::string what = story::fill(
            words.takes_value, {"--lang", story::fill(words.one_of, {story::language_codes()})});
        harkimus_js_failed(console::cp437_to_utf8(what).c_str());
        harkimus_js_ended(2);
    }
    return language;
}

// The game the page kept (`text`, a snapshot's), to give harkimus_play, if it is a sound one of
// `language`'s story; otherwise nullptr, after the page has been told why (savedGameRefused).
// Read at once, on the page's stack.
EMSCRIPTEN_KEEPALIVE engine::Snapshot* harkimus_saved_game(const story::Language* language,
                                                           const char* text) {
    const story::Language& l = language ? *language : story::default_language();
    engine::DecodedSnapshot decoded = engine::decode_snapshot(text, story::the_story(l), l.code);
    if (decoded.snapshot) return new engine::Snapshot(std::move(*decoded.snapshot));
    harkimus_js_saved_game_refused(std::string(web::refusal_word(decoded.fault)).c_str());
    return nullptr;
}

// One game, in `language` (the default one when it is null): from the title, or from the
// prompt of `saved` (from harkimus_saved_game; taken over) when it is not null. Its every
// command prompt is kept by the page, and whatever way it ends, the page forgets it: a finished
// game is not taken up again.
EMSCRIPTEN_KEEPALIVE void harkimus_play(const story::Language* language, engine::Snapshot* saved) {
    const std::unique_ptr<engine::Snapshot> snapshot(saved);
    const story::Language& l = language ? *language : story::default_language();
    auto run = std::make_unique<WebRun>();
    run->console.set_transcript(&run->transcripts);
    engine::init_game_state(run->state);
    web::GameKeeper keeper{run->page, story::the_story(l), l.code};
    harkimus_js_started(&run->events);
    int status = 0;
    try {
        if (snapshot)
            story::resume(run->console, run->state, *snapshot, l, &keeper);
        else
            story::play(run->console, run->state, l, &keeper);
    } catch (const console::ProgramEnd& end) {
        status = end.status;
    } catch (const std::exception& e) {
        harkimus_js_failed(e.what());
        status = 1;
    }
    run->page.forget_game();
    harkimus_js_ended(status);
}

// KeyboardEvent.key and .code in UTF-8 and the modifier bits of web::modifier; returns whether
// the page should keep the key from the browser.
EMSCRIPTEN_KEEPALIVE int harkimus_key(void* events, const char* key, const char* code,
                                      unsigned modifiers) {
    return events_at(events).key({key, code, modifiers});
}

EMSCRIPTEN_KEEPALIVE int harkimus_paste_begin(void* events) {
    return events_at(events).paste_begin();
}

EMSCRIPTEN_KEEPALIVE int harkimus_paste(void* events, const char* utf8) {
    return events_at(events).paste(utf8);
}

EMSCRIPTEN_KEEPALIVE void harkimus_paste_end(void* events) {
    events_at(events).paste_end();
}

EMSCRIPTEN_KEEPALIVE void harkimus_break(void* events) {
    events_at(events).break_key();
}

EMSCRIPTEN_KEEPALIVE void harkimus_hidden(void* events, int hidden) {
    events_at(events).set_hidden(hidden != 0);
}

// The glyph of every byte, 256 code points: the page writes the screen as text with them.
EMSCRIPTEN_KEEPALIVE const char32_t* harkimus_glyphs() {
    return console::kCp437Glyphs.data();
}
}
