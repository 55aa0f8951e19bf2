// harkimus: start-up. The command line, the game state, then the whole story on the terminal,
// or as plain text where there is no terminal to draw on.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.hpp"
#include "console/cp437.hpp"
#include "engine/game_state.hpp"
#include "plain/plain.hpp"
#include "posix/charset.hpp"
#include "story/story.hpp"
#include "terminal/terminal.hpp"

namespace {

using console::literals::operator""_cp437;

// What --wait-at-end shows below the last picture, in the game's language (code page 437).
std::string end_note(const story::Language& language) {
    if (language.code == "en") return "The game is over. Press any key to leave.";
    return std::string("Peli päättyi. Poistu painamalla mitä tahansa näppäintä."_cp437);
}

// Descriptors 0-2 are held before anything is opened, so that nothing the game opens (its
// signal pipe, its own descriptor for the terminal) can take the place of a closed one and be
// read as the keyboard or written as the screen. A closed one stays closed in effect: /dev/null
// for reading gives input at its end and output that fails from the first write.
void hold_standard_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int held = ::open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) ::close(held);
    }
}

// Start-up and the game, on the terminal or as plain text.
int run(int argc, char** argv) {
    hold_standard_descriptors();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::ParseResult parsed = app::parse_options(arguments);
    // Nothing has touched the terminal yet: answers and errors go out as plain lines.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "harkimus: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help || parsed.options.version) {
        const std::string text = parsed.options.help ? app::usage_text() : app::version_text();
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    engine::GameState state;
    engine::init_game_state(state);
    const story::Language& language = parsed.options.language
                                          ? *story::find_language(*parsed.options.language)
                                          : story::default_language();
    const auto game = [&state, &language](console::Console& c) { story::play(c, state, language); };
    const char* term = std::getenv("TERM");
    const app::FrontEnd front_end = app::choose_front_end(
        parsed.options, term ? std::optional<std::string_view>(term) : std::nullopt,
        ::isatty(STDOUT_FILENO) == 1);
    // Said before a terminal is taken over, so that it stays readable in the scrollback.
    const posix::CharsetChoice charset = posix::charset_for_run(parsed.options.charset);
    if (!charset.warning.empty()) std::fprintf(stderr, "harkimus: %s\n", charset.warning.c_str());
    if (front_end == app::FrontEnd::plain)
        return plain::run_plain(STDIN_FILENO, STDOUT_FILENO, charset.charset, game);
    return terminal::run_on_terminal(
        STDIN_FILENO, STDOUT_FILENO, charset.charset, game,
        {parsed.options.colours, parsed.options.wait_at_end ? end_note(language) : std::string()});
}

}  // namespace

// What is thrown (no descriptor left for the signal pipe, say) reaches here with the terminal
// already given back by the front end's unwinding: one line, and a status that says it failed.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "harkimus: %s\n", error.what());
    } catch (...) {
        std::fputs("harkimus: unexpected error\n", stderr);
    }
    return 1;
}
