// Time as the console sees it: a monotonic clock, the free-running 18.2065 Hz timer derived
// from it, and a way to sleep until a key or a deadline. Passed in, so tests can run on a
// virtual clock that jumps instead of sleeping.
#pragma once

#include <chrono>
#include <optional>

#include "console/keyboard.hpp"

namespace console {

using Nanos = std::chrono::nanoseconds;

class Clock {
  public:
    virtual ~Clock() = default;
    // Monotonic time since an arbitrary epoch.
    virtual Nanos now() = 0;
    // Blocks until the keyboard has news (a key, a break, close, notify) or the deadline passes.
    // Without a deadline it blocks until the keyboard has news.
    virtual void wait(Keyboard& keyboard, std::optional<Nanos> deadline) = 0;
};

// The real clock: std::chrono::steady_clock, epoch at construction.
class SteadyClock final : public Clock {
  public:
    SteadyClock();
    Nanos now() override;
    void wait(Keyboard& keyboard, std::optional<Nanos> deadline) override;

  private:
    std::chrono::steady_clock::time_point epoch_;
};

// The PC timer runs at 1193180 / 65536 = 18.20648193359375 Hz.
inline constexpr long long kTimerNumerator = 1193180;  // ticks per 65536 seconds
inline constexpr long long kTimerDenominator = 65536;

// n seconds in timer ticks, rounded to the nearest whole tick, halves to even (1 -> 18, 3 -> 55).
long long ticks_for_seconds(long long seconds);
// The first tick edge strictly after `now`; edges lie at whole multiples of the tick period.
Nanos next_tick_edge(Nanos now);
// The n-th tick edge after `now` (n >= 1): when a pause of n ticks begun at `now` is over.
Nanos nth_tick_edge(Nanos now, long long n);

}  // namespace console
