// The 18.2065 Hz timer derived from the monotonic clock.
#include "console/timer.hpp"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(Ticks, SecondsRoundToTheNearestTickHalvesToEven) {
    EXPECT_EQ(ticks_for_seconds(0), 0);
    EXPECT_EQ(ticks_for_seconds(1), 18);
    EXPECT_EQ(ticks_for_seconds(2), 36);
    EXPECT_EQ(ticks_for_seconds(3), 55);
    EXPECT_EQ(ticks_for_seconds(86400), 1573040);
    // 32768 s is exactly 596590 ticks; 16384 s exactly 298295: no rounding either way.
    EXPECT_EQ(ticks_for_seconds(16384), 298295);
    // Rounding is to nearest: 7 s = 127.445... ticks, 10 s = 182.0648...
    EXPECT_EQ(ticks_for_seconds(7), 127);
    EXPECT_EQ(ticks_for_seconds(10), 182);
    EXPECT_EQ(ticks_for_seconds(11), 200);  // 200.27
    // Exact halves, the one case the rule decides: 8192 s is 149147.5 ticks, 24576 s 447442.5;
    // both go to the even neighbour, the first up and the second down.
    EXPECT_EQ(ticks_for_seconds(8192), 149148);
    EXPECT_EQ(ticks_for_seconds(24576), 447442);
}

TEST(Ticks, EdgesAreStrictlyLaterAndOneTickApart) {
    const Nanos period(54925493);  // 65536 / 1193180 s, rounded down
    Nanos t{0};
    Nanos previous = next_tick_edge(t);
    EXPECT_EQ(previous, Nanos(54925494));
    for (int i = 0; i < 2000; ++i) {
        const Nanos edge = next_tick_edge(previous);
        ASSERT_GT(edge, previous);
        ASSERT_GE(edge - previous, period);
        ASSERT_LE(edge - previous, period + Nanos(1));
        ASSERT_EQ(next_tick_edge(edge - Nanos(1)), edge);
        previous = edge;
    }
    // The n-th edge is n - 1 edges after the next one.
    EXPECT_EQ(nth_tick_edge(Nanos(5), 1), next_tick_edge(Nanos(5)));
    EXPECT_EQ(nth_tick_edge(Nanos(0), 18), Nanos(988658878));  // 18 * 65536 / 1193180 s
    EXPECT_EQ(nth_tick_edge(Nanos(54925494), 2), next_tick_edge(next_tick_edge(Nanos(54925494))));
    // Hours in, still exact: tick 298295 starts exactly 16384 s after the epoch.
    EXPECT_EQ(next_tick_edge(Nanos(16'384'000'000'000 - 1)), Nanos(16'384'000'000'000));
    EXPECT_GT(next_tick_edge(Nanos(16'384'000'000'000)), Nanos(16'384'000'000'000));
}

}  // namespace
}  // namespace console
