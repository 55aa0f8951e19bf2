/*
 * Drains the queued bytes to the descriptor, resuming after partial writes, until all are out or
 * an error marks the output dead for good.
 */
#include "terminal/output.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace terminal {

bool TerminalOutput::flush() {
    std::string_view rest = pending_;
    while (!dead_ && !rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone made the terminal non-blocking; wait until it takes more.
            pollfd pfd{fd_, POLLOUT, 0};
            ::poll(&pfd, 1, -1);
        } else {
            dead_ = true;
        }
    }
    // Cleared only now because `rest` views this string; once dead, unsent bytes are dropped here
    // too.
    pending_.clear();
    return !dead_;
}

}  // namespace terminal
