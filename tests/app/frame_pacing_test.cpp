// Frame pacing against the fake clock: sleeps to each frame's deadline, keeps the
// average rate, holds no slow frame and does not hurry after a stall.
#include <gtest/gtest.h>

#include "saver/frame_pacer.h"
#include "platform/fake/fake_window_system.h"

namespace {

class FramePacerTest : public testing::Test {
 protected:
  // A frame that takes the given milliseconds of the fake clock, then the pacer's wait.
  void Frame(TFramePacer& pacer, uint32_t milliseconds) {
    System.Ticks += milliseconds;
    pacer.EndFrame();
  }
  uint64_t Elapsed() { return System.GetMicroseconds() - Start; }

  TFakeWindowSystem System;
  const uint64_t Start = System.GetMicroseconds();
};

TEST_F(FramePacerTest, QuickFramesSleepToTheirDeadlinesAndKeepTheRate) {
  TFramePacer pacer(System, 60);
  for (int frame = 1; frame <= 60; ++frame) {
    Frame(pacer, 5);
    ASSERT_EQ(System.SleepsUntil.size(), size_t(frame)) << "one wait a frame, no spinning";
    EXPECT_EQ(System.SleepsUntil.back(), Start + uint64_t(frame) * 16666);
  }
  EXPECT_NEAR(double(Elapsed()), 1e6, 100) << "60 frames take a second";
}

TEST_F(FramePacerTest, ALateFrameIsMadeUpButAStallStartsTheDeadlinesAfresh) {
  TFramePacer pacer(System, 50);  // 20 ms frames
  Frame(pacer, 30);               // 10 ms late: no wait ...
  EXPECT_TRUE(System.SleepsUntil.empty());
  Frame(pacer, 5);  // ... and the next frame's deadline stays on the grid
  EXPECT_EQ(Elapsed(), 40000u);

  Frame(pacer, 500);  // a stall: no wait, and no burst of frames after it
  EXPECT_EQ(Elapsed(), 540000u);
  Frame(pacer, 5);
  EXPECT_EQ(Elapsed(), 560000u) << "a whole period after the stall";
}

TEST_F(FramePacerTest, ALimitAboveTheTickRateKeepsToTheTicks) {
  struct TCase {
    int32_t Rate;
    uint64_t Shortest, Period;
  } cases[] = {{60, 30000, 30000}, {20, 30000, 50000}, {60, 0, 16666}};
  for (const TCase& c : cases) {
    System.SleepsUntil.clear();
    const uint64_t start = System.GetMicroseconds();
    TFramePacer pacer(System, c.Rate, c.Shortest);
    for (int frame = 1; frame <= 3; ++frame) Frame(pacer, 5);
    EXPECT_EQ(System.SleepsUntil.back(), start + 3 * c.Period) << c.Rate << " fps, ticks of " << c.Shortest << " us";
  }
}

TEST_F(FramePacerTest, NoLimitNeverWaits) {
  TFramePacer pacer(System, 0, 30000);  // unlimited even with ticks to keep to
  for (int frame = 0; frame < 10; ++frame) Frame(pacer, 1);
  EXPECT_TRUE(System.SleepsUntil.empty());
  EXPECT_EQ(Elapsed(), 10000u);
}

}  // namespace
