#include "common/wait_with_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace morvane {
namespace {

// A tick source that advances by a fixed step each time it is read.
struct FakeClock {
    std::uint32_t now;
    std::uint32_t step;
    int reads = 0;
    std::uint32_t Read() {
        const std::uint32_t t = now;
        now += step;
        ++reads;
        return t;
    }
};

struct WaitResult {
    int pumps = 0;
    std::uint32_t lastTick = 0;
};

WaitResult RunWait(std::uint32_t ms, FakeClock& clock) {
    WaitResult result;
    std::uint32_t last = 0;
    WaitWithMessages(
        ms, [&] { ++result.pumps; }, [&] { return last = clock.Read(); });
    result.lastTick = last;
    return result;
}

TEST(WaitWithMessages, PollsUntilTheTickPassesTheDeadline) {
    FakeClock clock{1000, 10};
    const WaitResult r = RunWait(100, clock);
    // Ticks read after the start: 1010 .. 1100 keep waiting, 1110 ends it.
    EXPECT_EQ(r.pumps, 11);
    EXPECT_EQ(r.lastTick, 1110u);
}

TEST(WaitWithMessages, ZeroMillisecondsPumpsOnceAndWaitsForTheTickToMove) {
    FakeClock still{500, 0};
    int pumps = 0;
    int reads = 0;
    WaitWithMessages(
        0, [&] { ++pumps; },
        [&] {
            ++reads;
            return reads < 5 ? still.now : still.now + 1;  // the tick moves on the fifth read
        });
    EXPECT_EQ(pumps, 4);
    EXPECT_GE(pumps, 1);
}

TEST(WaitWithMessages, AlwaysPumpsAtLeastOnce) {
    FakeClock clock{0, 1000};
    EXPECT_EQ(RunWait(5, clock).pumps, 1);
}

TEST(WaitWithMessages, WrappedDeadlineEndsAfterTheFirstRound) {
    FakeClock clock{0xFFFF'FFF0u, 1};
    EXPECT_EQ(RunWait(100, clock).pumps, 1);
}

TEST(WaitWithMessages, TickWrappingPastZeroDuringTheWaitDoesNotHang) {
    // Deadline 0xFFFFFFFF: no tick value is above it, so only the elapsed time can end the wait.
    FakeClock exact{0xFFFF'FFF0u, 1};
    const WaitResult r = RunWait(15, exact);
    EXPECT_EQ(r.pumps, 16);
    EXPECT_EQ(r.lastTick, 0u);
    // A coarse tick that jumps over the deadline and past zero in one step.
    FakeClock coarse{0xFFFF'FFE0u, 16};
    const WaitResult c = RunWait(0x18, coarse);
    EXPECT_EQ(c.pumps, 2);
    EXPECT_EQ(c.lastTick, 0u);
}

}  // namespace
}  // namespace morvane
