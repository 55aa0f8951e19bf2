#include "console/terminal.hpp"

#include "console/headless.hpp"

namespace console {
int run_on_terminal(int, int, const std::function<void(Console&)>& game) {
    Keyboard keyboard;
    SteadyClock clock;
    HeadlessDisplay display;
    Console console(keyboard, clock, display);
    try {
        game(console);
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return 0;
}
}  // namespace console
