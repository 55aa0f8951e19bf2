// The free-running 18.2065 Hz timer of the pauses, derived from a monotonic clock given in
// nanoseconds since an arbitrary epoch.
#pragma once

#include <chrono>

namespace console {

using Nanos = std::chrono::nanoseconds;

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
