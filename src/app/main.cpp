// harkimus: start-up. The command line and the language of the run, the game state, then the
// whole story on the terminal, or as plain text where there is no terminal to draw on.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/language_choice.hpp"
#include "app/options.hpp"
#include "console/cp437.hpp"
#include "engine/game_state.hpp"
#include "plain/plain.hpp"
#include "posix/charset.hpp"
#include "posix/system_error.hpp"
#include "story/messages.hpp"
#include "story/story.hpp"
#include "terminal/terminal.hpp"

namespace {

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

// The variable `name`, nullopt where unset.
std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string_view>(value) : std::nullopt;
}

// Nothing has touched the terminal yet when these are said: answers and errors go out as plain
// lines, in the run's language and the terminal's character set, line ends as line ends (the
// charset would show byte 10 as the code page's glyph).
void say(std::FILE* stream, std::string_view cp437, const os::Charset& charset) {
    std::string bytes;
    for (std::size_t start = 0; start <= cp437.size();) {
        const std::size_t end = std::min(cp437.find('\n', start), cp437.size());
        charset.encode(cp437.substr(start, end - start), bytes);
        if (end < cp437.size()) bytes += '\n';
        start = end + 1;
    }
    std::fputs(bytes.c_str(), stream);
}

void say_error(std::string_view cp437, const os::Charset& charset) {
    say(stderr, "harkimus: " + std::string(cp437) + "\n", charset);
}

// Start-up and the game, on the terminal or as plain text.
int run(const app::ParseResult& parsed, const story::Language& language,
        const app::LocaleEnvironment& locale) {
    const os::CharsetChoice charset = os::charset_for_run(parsed.options.charset);
    const story::Messages& words = *language.messages;
    // The output failed: said in the game's language, the C library's reason too where the
    // system has it in that language.
    const auto cannot_write = [&](int error) {
        const std::string why = console::utf8_to_cp437(
            os::system_error_text(error, app::system_locales(language, locale)));
        say_error(story::fill(words.cannot_write, {why}), charset.charset);
    };
    if (parsed.error) {
        say_error(app::error_message(*parsed.error, language), charset.charset);
        return 2;
    }
    // Said before a terminal is taken over, so that it stays readable in the scrollback.
    if (!charset.unknown.empty())
        say_error(story::fill(words.unknown_charset, {charset.unknown}), charset.charset);
    if (parsed.options.help || parsed.options.version) {
        errno = 0;
        say(stdout, parsed.options.help ? app::usage_text(language) : app::version_text(language),
            charset.charset);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
        // A full disk, a closed descriptor: said, since the answer itself went nowhere.
        cannot_write(errno != 0 ? errno : EIO);
        return 1;
    }

    engine::GameState state;
    engine::init_game_state(state);
    const std::chrono::seconds idle = parsed.options.idle_timeout;
    const auto game = [&state, &language, idle](console::Console& c) {
        if (idle.count() > 0)
            c.set_idle_limit(idle, story::idle_end_line(*language.messages, idle));
        story::play(c, state, language);
    };
    const app::FrontEnd front_end =
        app::choose_front_end(parsed.options, environment("TERM"), ::isatty(STDOUT_FILENO) == 1);
    if (front_end == app::FrontEnd::plain)
        return plain::run_plain(STDIN_FILENO, STDOUT_FILENO, charset.charset, game, cannot_write);
    return terminal::run_on_terminal(
        STDIN_FILENO, STDOUT_FILENO, charset.charset, game,
        {parsed.options.colours, &language,
         parsed.options.wait_at_end ? std::string(language.messages->end_note) : std::string()});
}

}  // namespace

// What is thrown (no descriptor left for the signal pipe, say) reaches here with the terminal
// already given back by the front end's unwinding: one line, and a status that says it failed.
int main(int argc, char** argv) {
    hold_standard_descriptors();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::ParseResult parsed = app::parse_options(arguments);
    const app::LocaleEnvironment locale = {.language = environment("LANGUAGE"),
                                           .lc_all = environment("LC_ALL"),
                                           .lc_messages = environment("LC_MESSAGES"),
                                           .lang = environment("LANG")};
    const story::Language& language = app::choose_language(parsed.options.language, locale);
    try {
        return run(parsed, language, locale);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "harkimus: %s\n", error.what());
    } catch (...) {
        say_error(language.messages->unexpected_error, os::Charset());
    }
    return 1;
}
