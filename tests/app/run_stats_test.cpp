// The run statistics on the fake clock: frame rates from the frame-time histogram,
// the run counters and the memory figures.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "basics/run_counters.h"
#include "saver/run_stats.h"
#include "platform/fake/fake_window_system.h"

namespace {

// Frames of the given milliseconds each.
void Frames(TFakeWindowSystem& system, TRunStats& stats, int count, uint32_t milliseconds) {
  // The fake clock is advanced before each EndFrame, so each frame measures exactly the given
  // milliseconds.
  for (int i = 0; i < count; ++i) {
    system.Ticks += milliseconds;
    stats.EndFrame();
  }
}

TEST(RunStatsTest, TheFifthPercentileRateIsThatOfTheSlowestTwentiethOfTheFrames) {
  struct TCase {
    int SlowFrames;  // of 100; the others take 10 ms, these 50 ms
    double Fps5;
  };
  // The slowest twentieth is 5 frames of 100. With 10 slow frames, all 5 take 50 ms, giving 20
  // fps. With 4 or none, the fifth slowest takes 10 ms, giving 100 fps. The tolerance is 1.1 %.
  for (const TCase& c : {TCase{10, 20}, TCase{4, 100}, TCase{0, 100}, TCase{100, 20}}) {
    TFakeWindowSystem system;
    TRunStats stats(system);
    Frames(system, stats, 100 - c.SlowFrames, 10);
    Frames(system, stats, c.SlowFrames, 50);
    const TJsonValue summary = stats.Summary();
    // For example, with 10 slow frames: 90 * 0.01 + 10 * 0.05 = 1.4 s, so fps_mean is 100 / 1.4,
    // about 71.43.
    const double seconds = (100 - c.SlowFrames) * 0.01 + c.SlowFrames * 0.05;
    EXPECT_EQ(JsonNumber(summary, "frames"), 100);
    EXPECT_DOUBLE_EQ(JsonNumber(summary, "wall_seconds"), seconds);
    EXPECT_NEAR(JsonNumber(summary, "fps_mean"), 100 / seconds, 0.01);
    EXPECT_NEAR(JsonNumber(summary, "fps_p5"), c.Fps5, c.Fps5 * 0.011) << c.SlowFrames << " slow frames";
  }
}

TEST(RunStatsTest, TheSummaryCarriesTheCountersAndTheMemory) {
  // RunCounters is global, so it is reset before the test sets its own values.
  RunCounters = TRunCounters{};
  TFakeWindowSystem system;
  system.Memory = {uint64_t(150) << 20, uint64_t(200) << 20};
  system.CpuMicroseconds = 5000000;
  TRunStats stats(system);
  ++RunCounters.Ticks;
  RunCounters.Shots += 3;
  // The zero and negative counts leave the peak at 30.
  for (int64_t alive : {20, 5, 30, 0, -1}) RunCounters.NoteParticles(alive);
  system.CpuMicroseconds += 1234567;  // the CPU time before the run does not count
  const TJsonValue summary = stats.Summary();
  EXPECT_EQ(JsonNumber(summary, "frames"), 0);
  // The 1234567 microseconds since the stats were made are shown as 1.235 seconds, rounded to
  // three decimals.
  EXPECT_EQ(JsonNumber(summary, "cpu_seconds"), 1.235);
  EXPECT_EQ(JsonNumber(summary, "cpu_ms_per_frame"), 0);  // no frames: no division
  EXPECT_EQ(JsonNumber(summary, "fps_mean"), 0);
  EXPECT_EQ(JsonNumber(summary, "fps_p5"), 0);
  EXPECT_EQ(JsonNumber(summary, "ticks"), 1);
  EXPECT_EQ(JsonNumber(summary, "shots"), 3);
  EXPECT_EQ(JsonNumber(summary, "particles_peak"), 30);
  EXPECT_EQ(JsonNumber(summary, "rss_peak_mb"), 200);
  EXPECT_EQ(JsonNumber(summary, "rss_end_mb"), 150);
  for (const char* zero : {"games_started", "games_finished", "levels_started", "hits", "explosions", "play_frames",
                           "tank_on_screen_share", "horizon_share", "longest_blank_seconds", "explosions_seen_share"})
    EXPECT_EQ(JsonNumber(summary, zero), 0) << zero;
  // 22 members: the seven above, the ten zeros, and the rest of the summary's fields.
  EXPECT_EQ(summary.Members().size(), 22u);

  // Five frames of 10 ms take the frame count from 0 to 5.
  Frames(system, stats, 5, 10);
  system.CpuMicroseconds += 765433;  // 2 s over the run's 5 frames
  // 1234567 + 765433 = 2000000 microseconds, which is 2000 ms over 5 frames, or 400.
  EXPECT_EQ(JsonNumber(stats.Summary(), "cpu_ms_per_frame"), 400);
}

TEST(RunStatsTest, TheFramesOfPlayGiveTheirSharesAndTheLongestBlankInSeconds) {
  RunCounters = TRunCounters{};
  RunCounters.PlayFrames = 400;
  RunCounters.TankShownFrames = 300;
  RunCounters.HorizonFrames = 100;
  RunCounters.ExplosionsJudged = 3;
  RunCounters.ExplosionsSeen = 2;
  RunCounters.LongestBlankMs = 2750;
  TFakeWindowSystem system;
  const TJsonValue summary = TRunStats(system).Summary();
  EXPECT_EQ(JsonNumber(summary, "play_frames"), 400);
  // 300 / 400 = 0.75, 100 / 400 = 0.25, 2 / 3 rounded to 0.667, and 2750 ms = 2.75 s.
  EXPECT_DOUBLE_EQ(JsonNumber(summary, "tank_on_screen_share"), 0.75);
  EXPECT_DOUBLE_EQ(JsonNumber(summary, "horizon_share"), 0.25);
  EXPECT_DOUBLE_EQ(JsonNumber(summary, "explosions_seen_share"), 0.667);
  EXPECT_DOUBLE_EQ(JsonNumber(summary, "longest_blank_seconds"), 2.75);
  // Reset again so the counters set here do not carry into other tests.
  RunCounters = TRunCounters{};
}

// The trend's spans: their number stays bounded however long the run, and a run
// that slows down shows it.
TEST(RunStatsTest, TheTrendKeepsTheMeanFrameTimeOfEqualSpans) {
  struct TCase {
    int Frames10, Frames20;  // frames of 10 ms, then of 20 ms
    std::vector<double> Trend;
  };
  const std::vector<double> tens(10, 10.0);
  // The expected lengths fit spans of 100 frames that double in size when 20 would fill. 50 frames
  // make no whole span, 1999 make 19 spans of 100, 2000 make 10 of 200, and 100000 make 15 of
  // 6400. In 1100 + 900, the sixth span of 200 holds 100 frames of each length, so its mean is 15.
  for (const TCase& c : {TCase{50, 0, {}}, TCase{1000, 0, tens}, TCase{1999, 0, std::vector<double>(19, 10.0)},
                         TCase{2000, 0, tens}, TCase{1000, 1000, {10, 10, 10, 10, 10, 20, 20, 20, 20, 20}},
                         TCase{1100, 900, {10, 10, 10, 10, 10, 15, 20, 20, 20, 20}},
                         TCase{100000, 0, std::vector<double>(15, 10.0)}}) {
    TFakeWindowSystem system;
    TRunStats stats(system);
    Frames(system, stats, c.Frames10, 10);
    Frames(system, stats, c.Frames20, 20);
    const TJsonValue summary = stats.Summary();
    std::vector<double> trend;
    for (const TJsonValue& span : summary.Find("frame_ms_trend")->Elements()) trend.push_back(span.Number());
    EXPECT_EQ(trend, c.Trend) << c.Frames10 << " + " << c.Frames20 << " frames";
  }
}

}  // namespace
