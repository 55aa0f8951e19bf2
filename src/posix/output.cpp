#include "posix/output.hpp"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace os {

Output::Output(int fd) : fd_(fd) {
    std::array<char, 256> name{};
    if (::isatty(fd) && ::ttyname_r(fd, name.data(), name.size()) == 0) {
        const int own = ::open(name.data(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (own >= 0) {
            fd_ = own;
            own_fd_ = true;
        }
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    nonblocking_ = flags >= 0 && (flags & O_NONBLOCK) != 0;
}

Output::~Output() {
    if (own_fd_) ::close(fd_);
}

void Output::on_stall(std::vector<int> watch, std::function<bool()> give_up) {
    watch_ = std::move(watch);
    give_up_ = std::move(give_up);
}

bool Output::flush() {
    // What a blocking descriptor (one the game could not open for itself) is given at a time,
    // once poll() has said it takes more: little enough not to block, mostly.
    constexpr std::size_t kBlockingChunk = 256;
    std::string_view rest = pending_;
    while (!dead_ && !rest.empty()) {
        if (!nonblocking_ && !wait_for_room()) break;
        const std::size_t size = nonblocking_ ? rest.size() : std::min(rest.size(), kBlockingChunk);
        const ssize_t n = ::write(fd_, rest.data(), size);
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;  // a break interrupted a blocking write: the wait for room decides
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_for_room()) break;
        } else {
            dead_ = true;
            error_ = n < 0 ? errno : EIO;
        }
    }
    pending_.clear();
    return !dead_ && !stalled_;
}

bool Output::wait_for_room() {
    pollfd out{fd_, POLLOUT, 0};
    if (::poll(&out, 1, 0) == 1) return true;  // room, or an error for write() to report
    for (;;) {
        if (!stalled_ && give_up_ && give_up_()) stalled_ = true;
        if (stalled_) {
            // No more waiting. What the terminal has not taken yet is dropped once, where the
            // system can drop it, to make room for what is written last: the resets.
            if (::poll(&out, 1, 0) == 1) return true;
            if (std::exchange(dropped_stale_, true)) return false;
            ::tcflush(fd_, TCOFLUSH);
            continue;
        }
        std::vector<pollfd> fds{out};
        for (int fd : watch_) fds.push_back({fd, POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), -1);
        if (ready < 0 && errno != EINTR) return true;  // let write() say what is wrong
        if (ready > 0 && fds[0].revents != 0) return true;
    }
}

}  // namespace os
