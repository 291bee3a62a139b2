// The director camera's decisions on plain positions, its views checked through
// the renderer's own projection at window shapes from 4:3 to 21:9.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "game/app/director_camera.h"
#include "world/world_fixture.h"

namespace {

// A field of view of a right angle, so the tangent of its half is 1.
constexpr float kFieldOfView = std::numbers::pi_v<float> / 2;
constexpr float kDegree = std::numbers::pi_v<float> / 180;
// The window height in pixels; the width comes from each aspect, e.g. 600 × 16/9 = 1066.67,
// rounded to 1067.
constexpr int32_t kHeight = 600;
const float kAspects[] = {4.0f / 3, 16.0f / 9, 21.0f / 9};

// A renderer looking through the view, as the game hands it the orbit camera.
struct TViewScreen {
  TViewScreen(const TDirectorView& view, float aspect) {
    // Rounded to whole pixels, so at 16:9 the frame is 1067 wide, and Place divides by that
    // rounded width.
    renderer.View.ViewportWidth = int32_t(std::lround(kHeight * aspect));
    renderer.View.ViewportHeight = kHeight;
    // The far limit of 131072 lies past the point HorizonInside puts 100000 ahead of the eye.
    renderer.SetProjection(kFieldOfView, aspect, 10, 131072);
    const TVector3 eye = ViewEye(view);
    // The eye comes from ViewEye, as in the director's own code, so the renderer and the director
    // agree on where the camera sits.
    renderer.SetCamera({eye.X, eye.Y, eye.Z, kFieldOfView, view.Pitch, view.Yaw, 0});
  }
  // Where the point is in the frame, each way from -1 (left, top) to 1; W > 0 in front.
  TVector4 Place(const TVector3& point) const {
    TVector4 screen;
    // ProjectPoint gives pixels; the next lines rescale them about the frame's centre.
    renderer.ProjectPoint(screen, point);
    const float halfWidth = float(renderer.View.ViewportWidth) / 2, halfHeight = float(kHeight) / 2;
    // With a width of 800, halfWidth is 400, so pixel X 600 becomes (600 − 400) / 400 = 0.5. Z and
    // W pass through unchanged.
    return {(screen.X - halfWidth) / halfWidth, (screen.Y - halfHeight) / halfHeight, screen.Z, screen.W};
  }
  // A margin of 0.1 asks for |X| and |Y| at most 0.9; the 1e-3 absorbs rounding at the edge
  // itself.
  bool Inside(const TVector3& point, float margin = 0) const {
    const TVector4 at = Place(point);
    // W > 0 is needed because a point behind the eye can still project into the box.
    return at.W > 0 && std::fabs(at.X) <= 1 - margin + 1e-3f && std::fabs(at.Y) <= 1 - margin + 1e-3f;
  }
  // The horizon: the sea far ahead of the eye.
  bool HorizonInside(const TDirectorView& view) const {
    const TVector3 eye = ViewEye(view);
    // Yaw 0 looks along +Z (sin 0 = 0 on X, cos 0 = 1 on Z); the point sits at sea level, height
    // 0.
    return Inside({eye.X + std::sin(view.Yaw) * 100000, 0, eye.Z + std::cos(view.Yaw) * 100000});
  }
  // Mutable so the const Place can call the renderer's projection.
  mutable TRecordingRenderer renderer;
};

// Ground height 0 everywhere, whatever the X and Z.
float Flat(float, float) { return 0; }

// A scene with gravity 8 a tick downward, an island reaching 65536 each way from 0, and flat
// ground; Shooter is an index into the tanks.
TDirectorScene Island(std::vector<TVector3> tanks, int32_t shooter) {
  TDirectorScene scene;
  scene.Tanks = std::move(tanks);
  scene.Shooter = shooter;
  scene.Gravity = {0, -8, 0};
  scene.HalfWidth = 65536;
  scene.Ground = Flat;
  return scene;
}

// The middle tank, index 1, stands 400 up; the outer two are not evenly spaced about it.
const std::vector<TVector3> kThreeTanks = {{-30000, 0, 0}, {0, 400, 0}, {26000, 0, 0}};

}  // namespace

TEST(DirectorFramingTest, EveryPointIsInTheFrameWithItsMarginAndTheFarthestNearTheEdge) {
  const std::vector<std::vector<TVector3>> sets = {
      {{-30000, 0, 0}, {30000, 500, 0}},                      // wide along the island
      {{0, 0, 0}, {2000, 9000, 0}},                           // a high arc
      {{-500, 0, -3000}, {500, 200, 3000}, {0, 1500, 0}},     // deep across the island
  };
  for (float aspect : kAspects)
    for (float pitch : {-8 * kDegree, -14 * kDegree, -40 * kDegree})
      for (const auto& points : sets) {
        const TLens lens = TLens::Of(kFieldOfView, aspect);
        // The 0.1 matches the margin checked below; 100 and 1e6 are the distance limits, as the
        // next test shows.
        const TDirectorView view = FrameView(points, 0.3f, pitch, lens, 0.1f, 100, 1e6f);
        const TViewScreen screen(view, aspect);
        // The largest |X| or |Y| over all points: how close the framing comes to the frame's edge.
        float outermost = 0;
        for (const TVector3& p : points) {
          EXPECT_TRUE(screen.Inside(p, 0.1f)) << "aspect " << aspect << " pitch " << pitch << " x " << p.X;
          const TVector4 at = screen.Place(p);
          outermost = std::max({outermost, std::fabs(at.X), std::fabs(at.Y)});
        }
        // A tight framing puts the outermost point at 1 − 0.1 = 0.9, on the margin and not well
        // inside it.
        EXPECT_NEAR(outermost, 0.9f, 0.01f) << "aspect " << aspect << " pitch " << pitch;
      }
}

TEST(DirectorFramingTest, TheDistanceStaysWithinItsLimits) {
  const TLens lens = TLens::Of(kFieldOfView, 4.0f / 3);
  const std::vector<TVector3> close = {{0, 0, 0}, {10, 10, 0}};
  // Two points 14 apart would need far less than 3000, so the view is held at the lower limit.
  EXPECT_FLOAT_EQ(FrameView(close, 0, -0.2f, lens, 0.1f, 3000, 9000).Distance, 3000);
  const std::vector<TVector3> wide = {{-60000, 0, 0}, {60000, 0, 0}};
  // A spread of 120000 would need more than 9000, so the view is capped at the upper limit; an
  // empty set below falls to the lower limit.
  EXPECT_FLOAT_EQ(FrameView(wide, 0, -0.2f, lens, 0.1f, 3000, 9000).Distance, 9000);
  EXPECT_FLOAT_EQ(FrameView({}, 0, -0.2f, lens, 0.1f, 3000, 9000).Distance, 3000);
  // A renderer with no camera yet has no field of view: the views stay finite.
  for (const float noView : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    TDirectorCamera director;
    const TDirectorView view = director.Plan(Island(kThreeTanks, 1), TLens::Of(noView, 4.0f / 3)).View;
    EXPECT_TRUE(std::isfinite(view.Distance) && std::isfinite(view.Target.X)) << noView;
  }
}

TEST(DirectorFramingTest, ViewsStayClearOfTheGroundAndSeeOverHills) {
  struct TCase {
    const char* Name;
    TGroundHeight Ground;
    bool Changed;
  };
  // The target is 100 up, the pitch is 10° down and the distance is 6000. Going by the case names,
  // the eye sits back toward −Z, which puts the hill and the ridge below it.
  const TDirectorView start{{0, 100, 0}, 0, -10 * kDegree, 6000};
  const TCase cases[] = {
      {"flat ground", Flat, false},
      {"a hill under the eye", [](float, float z) { return z < -4000 ? 2500.0f : 0.0f; }, true},
      {"a ridge between eye and target", [](float, float z) { return z > -3000 && z < -2000 ? 1400.0f : 0.0f; }, true},
      {"a wall higher than any lift", [](float, float z) { return z < -1000 ? 20000.0f : 0.0f; }, true},
  };
  for (const TCase& c : cases) {
    // 300 is the clearance the eye must keep above the ground, as the check below shows.
    const TDirectorView cleared = ClearOfGround(start, c.Ground, 300);
    // A change shows as either a new pitch or a raised target; flat ground needs neither.
    const bool changed = cleared.Pitch != start.Pitch || cleared.Target.Y != start.Target.Y;
    EXPECT_EQ(changed, c.Changed) << c.Name;
    // However much the view must lift, the pitch never steps past 80° down.
    EXPECT_GE(cleared.Pitch, -80 * kDegree - 1e-4f) << c.Name;
    const TVector3 eye = ViewEye(cleared);
    // Only the wall case skips these checks, since no allowed lift clears a 20000-high wall.
    if (std::string(c.Name) != "a wall higher than any lift") {
      EXPECT_GE(eye.Y, c.Ground(eye.X, eye.Z) + 300) << c.Name;
      // Samples the sight line between the eye and the target, so a ridge between them is caught
      // even when both ends are clear.
      for (float t = 0.1f; t < 1; t += 0.1f) {
        const TVector3 p = VectorAdd(eye, VectorScale(VectorSub(cleared.Target, eye), t));
        EXPECT_GE(p.Y, c.Ground(p.X, p.Z)) << c.Name << " at " << t;
      }
    }
  }
}

TEST(DirectorFramingTest, EasingTurnsTheShortWayAndZoomsInProportion) {
  const TDirectorView from{{0, 0, 0}, 3.0f, -0.1f, 1000};
  const TDirectorView to{{1000, 500, 0}, -3.0f, -0.3f, 100000};
  // Distance 1000 to 100000: the geometric middle is √(1000 × 100000) = 10000. Yaw 3 to −3 the
  // short way wraps by 2π − 6 ≈ 0.283, so the half is ≈ 3.14.
  const TDirectorView half = EaseView(from, to, 0.5f);
  EXPECT_NEAR(half.Distance, 10000, 1);  // the geometric middle: a zoom of even pace
  EXPECT_GT(half.Yaw, 3.0f);             // past pi rather than back through 0
  EXPECT_NEAR(half.Target.X, 500, 1e-3f);
  EXPECT_NEAR(half.Pitch, -0.2f, 1e-6f);
  const TDirectorView whole = EaseView(from, to, 1);
  // Yaws that differ by whole turns count as equal, so the eased yaw may end at −3 + 2π.
  EXPECT_NEAR(std::remainder(whole.Yaw - to.Yaw, 2 * std::numbers::pi_v<float>), 0, 1e-5f);
  EXPECT_NEAR(whole.Distance, to.Distance, 1);
}

TEST(DirectorFramingTest, LandingsArePredictedUnderGravityAndWind) {
  struct TCase {
    const char* Name;
    TFlight Flight;
    float Wind;
    bool Landed;
    float X;      // where it lands (when it does)
    int32_t Ticks;
  };
  // Drop: after n ticks the fall is 4n(n+1), which gives 728 at 13 and 840 at 14. Wind 2 adds 2 ×
  // (1 + … + 14) = 210. Arc: the height 0.5 + 80n − 4n(n+1) is 0.5 at 19 and below 0 at 20, so X =
  // 2000. Off the map: 65000 + 2 × 300 passes 65536. Up and away: the climb lasts about 9000 / 8 ≈
  // 1125 ticks, past the 600-tick look-ahead.
  const TCase cases[] = {
      // 800 units down under gravity 8: 8 + 16 + ... + 8n >= 800 after 14 ticks.
      {"a drop", {{0, 800, 0}, {0, 0, 0}}, 0, true, 0, 14},
      {"drifts with the wind", {{0, 800, 0}, {0, 0, 0}}, 2, true, 210, 14},
      {"an arc", {{0, 0.5f, 0}, {100, 80, 0}}, 0, true, 2000, 20},
      {"off the map", {{65000, 200, 0}, {300, 0, 0}}, 0, false, 0, 0},
      {"up and away beyond the look-ahead", {{0, 100, 0}, {0, 9000, 0}}, 0, false, 0, 0},
  };
  for (const TCase& c : cases) {
    // The arguments are gravity, wind, ground, the island's half width and a look-ahead of 600
    // ticks.
    const TLanding landing = PredictLanding(c.Flight, {0, -8, 0}, c.Wind, Flat, 65536, 600);
    EXPECT_EQ(landing.Landed, c.Landed) << c.Name;
    if (!c.Landed) continue;
    EXPECT_EQ(landing.Ticks, c.Ticks) << c.Name;
    EXPECT_NEAR(landing.Point.X, c.X, 1) << c.Name;
  }
}

TEST(DirectorPlanTest, TheShooterIsFramedLargeAndBetweenTurnsTheWholeIslandWithTheHorizon) {
  for (float aspect : kAspects) {
    const TLens lens = TLens::Of(kFieldOfView, aspect);
    TDirectorCamera director;
    TDirectorScene scene = Island(kThreeTanks, 1);
    // Turn 0 with its shot fired and nothing in flight counts as between turns.
    scene.Fired = true;
    TDirection between = director.Plan(scene, lens);
    EXPECT_EQ(between.Shot, TShot::Overview);
    const TViewScreen wide(between.View, aspect);
    for (const TVector3& tank : kThreeTanks) EXPECT_TRUE(wide.Inside(tank)) << aspect;
    EXPECT_TRUE(wide.HorizonInside(between.View)) << aspect;
    // A new turn number that has not yet fired asks for the shooter.
    scene.Turn = 1;
    scene.Fired = false;
    const TDirection shooter = director.Plan(scene, lens);
    ASSERT_EQ(shooter.Shot, TShot::Shooter) << aspect;
    EXPECT_TRUE(shooter.Cut) << aspect;  // a new turn cuts to its shooter
    const TViewScreen close(shooter.View, aspect);
    const TVector3 tank = kThreeTanks[1];
    const TVector4 foot = close.Place(tank);
    const TVector4 top = close.Place({tank.X, tank.Y + TDirectorCamera::kTankHeight, tank.Z});
    EXPECT_TRUE(close.Inside(tank, 0.2f)) << aspect;
    // Half the frame is 1 in these units: the body's share is its span / 2.
    EXPECT_GE((foot.Y - top.Y) / 2, TDirectorCamera::kShooterShare * 0.9f) << aspect;
    EXPECT_TRUE(close.HorizonInside(shooter.View)) << aspect;
  }
}

TEST(DirectorPlanTest, APersonAimingSeesTheirTankAndEveryEnemy) {
  const TLens lens = TLens::Of(kFieldOfView, 16.0f / 9);
  TDirectorCamera director;
  TDirectorScene scene = Island(kThreeTanks, 0);
  // While a person aims, the shooter framing must widen to every tank, not only the shooter.
  scene.HumanAiming = true;
  const TDirection direction = director.Plan(scene, lens);
  EXPECT_EQ(direction.Shot, TShot::Shooter);
  const TViewScreen screen(direction.View, 16.0f / 9);
  for (const TVector3& tank : kThreeTanks) EXPECT_TRUE(screen.Inside(tank, 0.1f)) << tank.X;
}

TEST(DirectorPlanTest, AShotIsFollowedCutToBeforeItLandsAndDroppedWhenItCanHitNoOne) {
  struct TCase {
    const char* Name;
    TFlight Flight;
    TShot Shot;
    bool Cut;  // after a tick of following
  };
  // Tanks at -30000, 0 and 26000; gravity 8 a tick.
  const TCase cases[] = {
      {"far from landing near a tank", {{-20000, 3000, 0}, {480, 100, 0}}, TShot::Follow, false},
      {"about to land near a tank", {{25000, 900, 0}, {100, -40, 0}}, TShot::Impact, true},
      {"out to sea past the map's end", {{60000, 3000, 0}, {600, 50, 0}}, TShot::Overview, true},
      {"landing far from every tank", {{-10000, 600, 0}, {150, 0, 0}}, TShot::Overview, true},
  };
  for (float aspect : kAspects)
    for (const TCase& c : cases) {
      const TLens lens = TLens::Of(kFieldOfView, aspect);
      TDirectorCamera director;
      TDirectorScene scene = Island(kThreeTanks, 0);
      scene.Fired = true;
      // Each case starts from the same followed shot, so the next Plan sees a change of flight
      // while following.
      scene.Flights = {{{-20000, 3000, 0}, {480, 100, 0}}};
      ASSERT_EQ(director.Plan(scene, lens).Shot, TShot::Follow) << c.Name;
      scene.Flights = {c.Flight};
      TDirection direction = director.Plan(scene, lens);
      // A shot that lands near no one is left within a few ticks.
      for (int32_t tick = 1; tick < TDirectorCamera::kDropTicks && direction.Shot == TShot::Follow; ++tick)
        direction = director.Plan(scene, lens);
      EXPECT_EQ(direction.Shot, c.Shot) << c.Name;
      EXPECT_EQ(direction.Cut, c.Cut) << c.Name;
      const TViewScreen screen(direction.View, aspect);
      EXPECT_TRUE(screen.HorizonInside(direction.View)) << c.Name << " " << aspect;
      if (c.Shot == TShot::Follow) {
        EXPECT_TRUE(screen.Inside(c.Flight.Position, 0.1f)) << c.Name;
      }
      if (c.Shot == TShot::Impact) {
        // The same landing prediction the director's scene would give, with no wind.
        const TLanding landing = PredictLanding(c.Flight, scene.Gravity, 0, Flat, 65536, 600);
        EXPECT_TRUE(screen.Inside(landing.Point, 0.1f)) << c.Name;
        EXPECT_TRUE(screen.Inside(kThreeTanks[2], 0.1f)) << c.Name;  // the tank it lands by
      }
    }
}

TEST(DirectorPlanTest, ABlastIsShownAndHeldAfterItEndsBeforeTheNextView) {
  const TLens lens = TLens::Of(kFieldOfView, 4.0f / 3);
  TDirectorCamera director;
  TDirectorScene scene = Island(kThreeTanks, 0);
  scene.Fired = true;
  // 26500 is 500 from the tank at 26000.
  scene.Blasts = {{26500, 0, 0}};
  const TDirection blast = director.Plan(scene, lens);
  EXPECT_EQ(blast.Shot, TShot::Blast);
  const TViewScreen screen(blast.View, 4.0f / 3);
  EXPECT_TRUE(screen.Inside({26500, 0, 0}, 0.2f));
  EXPECT_TRUE(screen.Inside({26500, 2000, 0}));  // the fireball above the crater
  EXPECT_TRUE(screen.Inside(kThreeTanks[2]));    // the tank beside it
  scene.Blasts.clear();
  // After the blasts end, the blast view holds its target for kBlastHoldTicks plans before giving
  // way.
  for (int32_t tick = 0; tick < TDirectorCamera::kBlastHoldTicks; ++tick) {
    const TDirection held = director.Plan(scene, lens);
    ASSERT_EQ(held.Shot, TShot::Blast) << tick;
    ASSERT_FLOAT_EQ(held.View.Target.X, blast.View.Target.X) << tick;
  }
  EXPECT_EQ(director.Plan(scene, lens).Shot, TShot::Overview);
}

TEST(DirectorPlanTest, TheShooterIsSeenFiringAndTheLastTurnsLateBlastsAreLeftOut) {
  const TLens lens = TLens::Of(kFieldOfView, 16.0f / 9);
  TDirectorCamera director;
  TDirectorScene scene = Island(kThreeTanks, 0);
  // Blasts left over from the last turn with nothing fired yet must not pull the view away from
  // the shooter.
  scene.Blasts = {{26500, 0, 0}};
  EXPECT_EQ(director.Plan(scene, lens).Shot, TShot::Shooter);
  scene.Blasts.clear();
  scene.Fired = true;
  // A shell from the shooter that lands by the last tank in 76 ticks.
  TFlight flight{{-29000, 500, 0}, {690, 300, 0}};
  int32_t shooterTicks = 0;
  TShot shot = TShot::Shooter;
  // Steps the shell by hand each tick: it moves, then gravity changes its step. The loop is capped
  // at 40 ticks, well before the shell lands.
  for (int32_t tick = 0; tick < 40 && shot == TShot::Shooter; ++tick) {
    scene.Flights = {flight};
    shot = director.Plan(scene, lens).Shot;
    if (shot == TShot::Shooter) ++shooterTicks;
    flight.Position = VectorAdd(flight.Position, flight.Step);
    flight.Step.Y += scene.Gravity.Y;
  }
  EXPECT_EQ(shooterTicks, TDirectorCamera::kFiringTicks);
  EXPECT_EQ(shot, TShot::Follow);
}

TEST(DirectorPlanTest, AFollowedShotShowsTheTankItMayHitAndALongFlightIsLeftForTheIsland) {
  const TLens lens = TLens::Of(kFieldOfView, 4.0f / 3);
  TDirectorCamera director;
  TDirectorScene scene = Island(kThreeTanks, 0);
  scene.Fired = true;
  // Held still far up: it keeps landing by the middle tank, later than the cut.
  scene.Flights = {{{-20000, 3000, 0}, {480, 100, 0}}};
  TDirection direction = director.Plan(scene, lens);
  ASSERT_EQ(direction.Shot, TShot::Follow);
  const TViewScreen screen(direction.View, 4.0f / 3);
  EXPECT_TRUE(screen.Inside(kThreeTanks[1], 0.1f));
  int32_t followed = 1;
  while (director.Plan(scene, lens).Shot == TShot::Follow && followed < 1000) ++followed;
  EXPECT_EQ(followed, TDirectorCamera::kLongestFollowTicks + 1);
  // A follow that passes its longest allowed length gives way to the island overview.
  EXPECT_EQ(director.Plan(scene, lens).Shot, TShot::Overview);
}
