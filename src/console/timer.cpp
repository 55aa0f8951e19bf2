#include "console/timer.hpp"

namespace console {

namespace {
__extension__ using Wide = __int128;  // tick edges times 65536e9 overflow 64 bits after hours
constexpr Wide kNanosPerSecond = 1'000'000'000;
}  // namespace

long long ticks_for_seconds(long long seconds) {
    const Wide scaled = static_cast<Wide>(seconds) * kTimerNumerator;
    Wide ticks = scaled / kTimerDenominator;
    const Wide twice_rest = 2 * (scaled % kTimerDenominator);
    if (twice_rest > kTimerDenominator || (twice_rest == kTimerDenominator && ticks % 2 != 0))
        ++ticks;
    return static_cast<long long>(ticks);
}

namespace {
// Tick k starts at k * 65536e9 / 1193180 ns, rounded up, so that at the returned instant the
// tick has really begun.
Wide edge(Wide tick) {
    const Wide num = tick * kTimerDenominator * kNanosPerSecond;
    return (num + kTimerNumerator - 1) / kTimerNumerator;
}

// The index of the first tick that starts after `now`.
Wide next_tick(Nanos now) {
    const Wide t = now.count();
    Wide k = t * kTimerNumerator / (kTimerDenominator * kNanosPerSecond) + 1;
    while (edge(k) <= t) ++k;
    while (k > 1 && edge(k - 1) > t) --k;
    return k;
}
}  // namespace

Nanos next_tick_edge(Nanos now) {
    return Nanos(static_cast<long long>(edge(next_tick(now))));
}

Nanos nth_tick_edge(Nanos now, long long n) {
    return Nanos(static_cast<long long>(edge(next_tick(now) + n - 1)));
}

}  // namespace console
