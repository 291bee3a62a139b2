// The frame measures of the run statistics: what a frame shows, through the
// renderer's projection, and how frames of play add up.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "basics/run_counters.h"
#include "game/app/view_meter.h"
#include "world/world_fixture.h"

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;

// A 1024 x 768 frame from an eye at (0, 1000, -8000) looking along +Z at the pitch.
struct TFrame {
  // The scene gets the viewport's own 1024 x 768 size, so the meter judges points in the frame the
  // renderer projects into. The horizon marker is 128000 ahead of the eye, inside the 131072 far
  // distance.
  explicit TFrame(float pitch) {
    renderer.View.ViewportWidth = 1024;
    renderer.View.ViewportHeight = 768;
    renderer.SetProjection(std::numbers::pi_v<float> / 2, 1024.0f / 768, 10, 131072);
    renderer.SetCamera({0, 1000, -8000, std::numbers::pi_v<float> / 2, pitch, 0, 0});
    scene.Width = 1024;
    scene.Height = 768;
    scene.Horizon = {0, 0, 120000};
  }
  // Each point goes through the renderer's ProjectPoint, so the measures follow the camera and
  // projection set above.
  TFrameSight Look() {
    return LookAtFrame(scene, [this](const TVector3& p) {
      TVector4 screen;
      renderer.ProjectPoint(screen, p);
      return screen;
    });
  }
  // A tank body (520 x 180 x 300) standing at the point.
  void CurrentTankAt(const TVector3& at) {
    // The point is the middle of the body's underside: 260 either side in X, 150 either side in Z
    // and 180 upward.
    scene.HasCurrentTank = true;
    scene.CurrentLow = {at.X - 260, at.Y, at.Z - 150};
    scene.CurrentHigh = {at.X + 260, at.Y + 180, at.Z + 150};
  }
  TRecordingRenderer renderer;
  TSightScene scene;
};

}  // namespace

TEST(ViewMeterTest, TheCurrentTankCountsWhenItsBodySpansThreePercentOfTheFrame) {
  struct TCase {
    const char* Name;
    TVector3 At;
    bool Shown;
  };
  // Level view: the body's share is 180 / (1.5 * depth): 3 % at a depth of 4000.
  const TCase cases[] = {
      {"near, in the middle", {0, 1000, -5000}, true},
      {"just nearer than the limit", {0, 1000, -4500}, true},
      {"just farther than the limit", {0, 1000, -3500}, false},
      {"far off", {0, 1000, 30000}, false},
      {"beside the frame", {9000, 1000, -5000}, false},
      {"behind the camera", {0, 1000, -9000}, false},
  };
  // In the first case the body is 3000 ahead of the eye, a share of 180 / 4500 = 4 %. At Z -3500
  // the depth is 4500 and the share is about 2.7 %, under the limit.
  for (const TCase& c : cases) {
    TFrame frame(0);
    frame.CurrentTankAt(c.At);
    EXPECT_EQ(frame.Look().TankShown, c.Shown) << c.Name;
  }
  TFrame none(0);
  EXPECT_FALSE(none.Look().TankShown);
}

// The 1.5 × depth frame height means a vertical half-angle of atan(0.75), about 37 degrees. The
// horizon is about 20 degrees off centre at a 20 degree pitch and about 45 at 45, out of the
// frame.
TEST(ViewMeterTest, TheHorizonIsInTheFrameUnlessTheViewLooksSteeplyDownOrUp) {
  const struct {
    float Pitch;
    bool Shown;
  } cases[] = {{0, true}, {-20 * kDegree, true}, {-45 * kDegree, false}, {-80 * kDegree, false}, {45 * kDegree, false}};
  for (const auto& c : cases) {
    TFrame frame(c.Pitch);
    EXPECT_EQ(frame.Look().HorizonShown, c.Shown) << c.Pitch / kDegree << " degrees";
  }
}

TEST(ViewMeterTest, ExplosionsAreSeenWhenTheyStartOnScreenAndKeepTheFrameFromBlank) {
  TFrame frame(0);
  // Only the first start is on screen: at a depth of 10000 the 4:3 frame reaches 10000 either
  // side, and Z -9000 is behind the eye.
  frame.scene.NewBlasts = {{0, 0, 2000}, {40000, 0, 2000}, {0, 0, -9000}};
  TFrameSight sight = frame.Look();
  EXPECT_EQ(sight.BlastsStarted, 3);
  EXPECT_EQ(sight.BlastsSeen, 1);
  EXPECT_FALSE(sight.SomethingShown);  // a start alone is not what the frame shows
  // Blasts holds explosions already under way: one off to the side leaves the frame blank, and one
  // near the middle fills it.
  frame.scene.Blasts = {{40000, 0, 2000}};
  EXPECT_FALSE(frame.Look().SomethingShown);
  frame.scene.Blasts.push_back({500, 0, 2000});
  EXPECT_TRUE(frame.Look().SomethingShown);
  frame.scene.Blasts.clear();
  frame.scene.Tanks = {{-1000, 0, 3000}};
  EXPECT_TRUE(frame.Look().SomethingShown);
}

TEST(ViewMeterTest, FramesOfPlayAddUpAndTheLongestBlankStretchIsTimed) {
  TRunCounters counters;
  TViewMeter meter;
  // The sights are built by hand, so the meter's adding up is tested apart from any projection.
  const auto frame = [](bool tank, bool horizon, bool something, int32_t started = 0, int32_t seen = 0) {
    TFrameSight sight;
    sight.TankShown = tank;
    sight.HorizonShown = horizon;
    sight.SomethingShown = something;
    sight.BlastsStarted = started;
    sight.BlastsSeen = seen;
    return sight;
  };
  meter.PlayFrame(frame(true, true, true, 2, 1), 0, counters);
  meter.PlayFrame(frame(false, true, false), 100, counters);   // blank from 100 ms
  meter.PlayFrame(frame(false, false, false), 1300, counters);
  meter.PlayFrame(frame(false, false, true, 1, 1), 1400, counters);
  meter.PlayFrame(frame(false, true, false), 2000, counters);  // blank from 2000 ms
  meter.OtherFrame();                                          // a menu: the stretch ends
  meter.PlayFrame(frame(false, true, false), 9000, counters);
  meter.PlayFrame(frame(true, true, false), 9900, counters);
  // OtherFrame adds no frame of play. The starts add up to 2 + 1 = 3 and the sightings to 1 + 1 =
  // 2.
  EXPECT_EQ(counters.PlayFrames, 7u);
  EXPECT_EQ(counters.TankShownFrames, 2u);
  EXPECT_EQ(counters.HorizonFrames, 5u);
  EXPECT_EQ(counters.ExplosionsJudged, 3u);
  EXPECT_EQ(counters.ExplosionsSeen, 2u);
  // A stretch runs from its first blank frame to its last: 100 to 1300 gives 1200. The menu cuts
  // the stretch from 2000 before 9000, and the stretch from 9000 reaches only 900.
  EXPECT_EQ(counters.LongestBlankMs, 1200u);
}
