// The free-running 18.2065 Hz timer of the pauses, derived from a monotonic clock given in
// nanoseconds since an arbitrary epoch.
#pragma once

#include <chrono>
#include <optional>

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

// The game's time, which stands still while the game is held (a terminal too small to show it,
// a browser tab out of sight), so that a pause neither stretches nor vanishes meanwhile. Given
// the front end's own monotonic time, from an epoch of its choosing.
class HeldTime {
  public:
    Nanos game_time(Nanos real) const {
        return real - held_total_ - (held_since_ ? real - *held_since_ : Nanos{0});
    }
    // The front end's time at which game time reaches `game`, as long as the game is not held.
    Nanos real_time(Nanos game) const { return game + held_total_; }
    bool held() const { return held_since_.has_value(); }
    void set_held(bool held, Nanos real) {
        if (held && !held_since_) held_since_ = real;
        if (!held && held_since_) {
            held_total_ += real - *held_since_;
            held_since_.reset();
        }
    }

  private:
    Nanos held_total_{0};  // how long the game has been held, in all
    std::optional<Nanos> held_since_;
};

}  // namespace console
