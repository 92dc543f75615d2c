/*
 * Checks the engine's replaceable clock, both the real one used by default and a virtual one that
 * tests move by hand. The installed source is global state shared by the tests: setTimeSource puts
 * a clock in place, timeSource reads through it, and null brings the real clocks back. The virtual
 * clock is also driven directly, to pin down its start values and its rounding. The last test
 * covers lifetime, where a clock that dies while installed must not stay reachable.
 */
#include "engine/TimeSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using engine::setTimeSource;
using engine::timeSource;
using engine::VirtualClock;

namespace {

class TimeSource : public testing::Test {
 protected:
  // Runs after the body's local clocks are gone, and also after a failed assertion, so the next
  // test starts on the real clocks.
  void TearDown() override { setTimeSource(nullptr); }
};

TEST_F(TimeSource, RealClocksByDefault) {
  const int64_t systemMillis =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // The two clocks are read at different moments, so the comparison leaves 5 seconds of slack.
  EXPECT_NEAR(static_cast<double>(timeSource().wallMillis()), static_cast<double>(systemMillis), 5000.0);
  const int64_t before = timeSource().monotonicNanos();
  timeSource().sleepMillis(2);
  EXPECT_GE(timeSource().monotonicNanos() - before, 2000000);
}

TEST_F(TimeSource, VirtualClockStartsAtTheGivenWallTime) {
  VirtualClock defaultStart;
  EXPECT_EQ(defaultStart.wallMillis(), 1704067200000);
  EXPECT_EQ(defaultStart.monotonicNanos(), 0);
  VirtualClock custom(42);
  EXPECT_EQ(custom.wallMillis(), 42);
}

TEST_F(TimeSource, InstalledClockMovesOnlyWhenTold) {
  VirtualClock clock;
  setTimeSource(&clock);
  EXPECT_EQ(&timeSource(), &clock);
  const int64_t wall = timeSource().wallMillis();
  EXPECT_EQ(timeSource().wallMillis(), wall);

  const auto realBefore = std::chrono::steady_clock::now();
  timeSource().sleepMillis(60000);
  const auto realSpent = std::chrono::steady_clock::now() - realBefore;
  EXPECT_LT(realSpent, std::chrono::seconds(1));
  EXPECT_EQ(timeSource().wallMillis(), wall + 60000);
  EXPECT_EQ(timeSource().monotonicNanos(), 60000000000LL);

  // The argument is in seconds: 0.25 adds 250 ms to the 60000 already slept.
  clock.advance(0.25);
  EXPECT_EQ(timeSource().wallMillis(), wall + 60250);
  EXPECT_EQ(timeSource().monotonicNanos(), 60250000000LL);
}

TEST_F(TimeSource, SmallStepsSumToExactTotals) {
  VirtualClock clock(0);
  // One step is 16666666.67 ns. Cutting each to whole nanoseconds would total 299999988 after 18
  // steps, so the fractions must be carried.
  for (int i = 0; i < 18; ++i) clock.advance(1.0 / 60);
  EXPECT_EQ(clock.monotonicNanos(), 300000000);
  EXPECT_EQ(clock.wallMillis(), 300);
  for (int i = 0; i < 60 * 60 - 18; ++i) clock.advance(1.0 / 60);
  EXPECT_EQ(clock.wallMillis(), 60000);
}

TEST_F(TimeSource, WallClockCountsOnlyWholeMillisecondsPassed) {
  VirtualClock clock(1000);
  clock.advance(0.0009);
  EXPECT_EQ(clock.wallMillis(), 1000);
  EXPECT_EQ(clock.monotonicNanos(), 900000);
  // 900000 ns plus 100000 ns completes the first whole millisecond, so the wall time goes from
  // 1000 to 1001.
  clock.advance(0.0001);
  EXPECT_EQ(clock.wallMillis(), 1001);
}

TEST_F(TimeSource, NonPositiveSleepDoesNothing) {
  VirtualClock clock;
  clock.sleepMillis(0);
  clock.sleepMillis(-5);
  clock.advance(0);
  EXPECT_EQ(clock.monotonicNanos(), 0);
}

TEST_F(TimeSource, NullRestoresRealClocks) {
  VirtualClock clock;
  setTimeSource(&clock);
  setTimeSource(nullptr);
  EXPECT_NE(&timeSource(), &clock);
  EXPECT_GT(timeSource().wallMillis(), clock.wallMillis());
}

TEST_F(TimeSource, DestroyedSourceUninstallsItself) {
  auto clock = std::make_unique<VirtualClock>(5);
  setTimeSource(clock.get());
  clock.reset();
  // Would read freed memory (and a wall time of 5) if the engine still held the clock.
  EXPECT_GT(timeSource().wallMillis(), 1704067200000);

  VirtualClock installed;
  setTimeSource(&installed);
  { VirtualClock other; }
  EXPECT_EQ(&timeSource(), &installed);
}

}  // namespace
