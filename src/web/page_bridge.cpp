#include "web/page_bridge.hpp"

#include <emscripten.h>

#include <cmath>

// The page's handlers, each a thin call into Module.page. js_sleep is asynchronous: ASYNCIFY
// unwinds the game's stack while the page's promise is pending, so the browser's event loop runs
// on, and rewinds it when the promise settles.
EM_JS(double, harkimus_js_clock, (), { return performance.now(); });
EM_ASYNC_JS(void, harkimus_js_sleep, (double timeout_ms), { await Module.page.sleep(timeout_ms); });
EM_JS(void, harkimus_js_wake, (), { Module.page.wake(); });
EM_JS(void, harkimus_js_show, (const void* cells, int row, int column, int visible), {
    Module.page.show(HEAPU16.subarray(cells >> 1, (cells >> 1) + 2000), row, column, !!visible);
});
EM_JS(void, harkimus_js_announce, (const char* text, int length),
      { Module.page.announce(UTF8ToString(text, length)); });

EM_JS(void, harkimus_js_waiting, (int wait, const char* prompt, int length),
      { Module.page.waiting(wait, UTF8ToString(prompt, length)); });

EM_JS(void, harkimus_js_keep_game, (const char* text, int length),
      { Module.page.keepGame(UTF8ToString(text, length)); });
EM_JS(void, harkimus_js_forget_game, (), { Module.page.forgetGame(); });
EM_JS(void, harkimus_js_text, (int kind, const char* data, int length),
      { Module.page.text(kind, UTF8ToString(data, length)); });

namespace web {

static_assert(sizeof(PackedFrame::cells) == 2000 * 2, "page.js reads 2000 cells of 16 bits");

Nanos JsPage::clock() {
    return Nanos(std::llround(harkimus_js_clock() * 1e6));
}

void JsPage::sleep(std::optional<Nanos> timeout) {
    // Whole milliseconds, rounded up, so that a wait never ends before its deadline; -1: none.
    const double ms = timeout ? std::ceil(static_cast<double>(timeout->count()) / 1e6) : -1;
    harkimus_js_sleep(ms);
}

void JsPage::wake() {
    harkimus_js_wake();
}

void JsPage::show(const PackedFrame& frame) {
    harkimus_js_show(frame.cells.data(), frame.cursor_row, frame.cursor_column,
                     frame.cursor_visible);
}

void JsPage::announce(std::string_view line) {
    harkimus_js_announce(line.data(), static_cast<int>(line.size()));
}

void JsPage::waiting(Wait wait, std::string_view prompt) {
    harkimus_js_waiting(static_cast<int>(wait), prompt.data(), static_cast<int>(prompt.size()));
}

void JsPage::keep_game(std::string_view snapshot) {
    harkimus_js_keep_game(snapshot.data(), static_cast<int>(snapshot.size()));
}

void JsPage::forget_game() {
    harkimus_js_forget_game();
}

}  // namespace web

namespace web {

void JsPage::text(Text kind, std::string_view data) {
    harkimus_js_text(static_cast<int>(kind), data.data(), static_cast<int>(data.size()));
}

}  // namespace web
