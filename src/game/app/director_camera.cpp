// Shot planning of the director camera, the framing of points and the views'
// clearance over the ground.
#include "game/app/director_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegree = kPi / 180;

// Pitches of the shots: low enough that the horizon and the sky stay in the frame.
constexpr float kOverviewPitch = -9 * kDegree;
constexpr float kShooterPitch = -12 * kDegree;
constexpr float kFollowPitch = -10 * kDegree;
constexpr float kImpactPitch = -14 * kDegree;
constexpr float kLowestPitch = -80 * kDegree;

constexpr float kFarthest = 70000;
constexpr float kHighestLift = 4000;  // the target rises at most so far over hills
constexpr float kLiftStep = 100;
constexpr int32_t kSightSamples = 8;  // points checked on the line of sight

// The points around a spot that a shot of it keeps in the frame.
void AddAround(std::vector<TVector3>& points, const TVector3& at, float side, float up) {
  points.push_back({at.X - side, at.Y, at.Z});
  points.push_back({at.X + side, at.Y, at.Z});
  points.push_back({at.X, at.Y + up, at.Z});
}

float HorizontalDistance(const TVector3& a, const TVector3& b) { return std::hypot(a.X - b.X, a.Z - b.Z); }

}  // namespace

TLens TLens::Of(float horizontalFieldOfView, float aspect) {
  // Before the renderer's first camera its field of view is 0: a lens that
  // sees nothing would put every view at an infinite distance.
  if (!(horizontalFieldOfView > 0 && horizontalFieldOfView < std::numbers::pi_v<float>)) return {};
  const float across = std::tan(horizontalFieldOfView / 2);
  return {across, aspect > 0 ? across / aspect : across};
}

TVector3 ViewForward(const TDirectorView& view) {
  const float cosPitch = std::cos(view.Pitch);
  return {std::sin(view.Yaw) * cosPitch, std::sin(view.Pitch), std::cos(view.Yaw) * cosPitch};
}

TVector3 ViewEye(const TDirectorView& view) {
  return VectorSub(view.Target, VectorScale(ViewForward(view), view.Distance));
}

TDirectorView FrameView(std::span<const TVector3> points, float yaw, float pitch, const TLens& lens, float margin,
                        float minDistance, float maxDistance) {
  TDirectorView view;
  view.Yaw = yaw;
  view.Pitch = pitch;
  view.Distance = minDistance;
  if (points.empty()) return view;
  TVector3 low = points.front(), high = points.front();
  for (const TVector3& p : points) {
    low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
    high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
  }
  view.Target = VectorScale(VectorAdd(low, high), 0.5f);
  const TVector3 forward = ViewForward(view);
  const TVector3 right{std::cos(yaw), 0, -std::sin(yaw)};
  const TVector3 up = VectorCross(forward, right);
  const float room = std::max(0.05f, 1 - margin);
  // A point at (x, y) across and up and z along the view from the target is in
  // the frame when |x| ≤ tan · (z + distance), each way.
  float distance = minDistance;
  for (const TVector3& p : points) {
    const TVector3 offset = VectorSub(p, view.Target);
    const float along = VectorDot(offset, forward);
    distance = std::max(distance, std::fabs(VectorDot(offset, right)) / (lens.TanHalfX * room) - along);
    distance = std::max(distance, std::fabs(VectorDot(offset, up)) / (lens.TanHalfY * room) - along);
  }
  view.Distance = std::min(distance, std::max(minDistance, maxDistance));
  return view;
}

TDirectorView ClearOfGround(TDirectorView view, const TGroundHeight& ground, float clearance) {
  const auto clear = [&ground, clearance](const TDirectorView& v) {
    const TVector3 eye = ViewEye(v);
    if (eye.Y < ground(eye.X, eye.Z) + clearance) return false;
    // The line of sight may graze the ground near the target, not cross a hill.
    for (int32_t i = 1; i < kSightSamples; ++i) {
      const float t = float(i) / kSightSamples;
      const TVector3 p = VectorAdd(eye, VectorScale(VectorSub(v.Target, eye), t));
      if (p.Y < ground(p.X, p.Z) + clearance * (1 - t)) return false;
    }
    return true;
  };
  // A target inside a hill (the middle between two tanks) comes out on top of it.
  view.Target.Y = std::max(view.Target.Y, ground(view.Target.X, view.Target.Z));
  const float baseY = view.Target.Y;
  while (!clear(view) && view.Target.Y < baseY + kHighestLift) view.Target.Y += kLiftStep;
  while (!clear(view) && view.Pitch > kLowestPitch) view.Pitch = std::max(kLowestPitch, view.Pitch - kDegree);
  return view;
}

TDirectorView EaseView(const TDirectorView& from, const TDirectorView& to, float share) {
  TDirectorView view;
  view.Target = VectorAdd(from.Target, VectorScale(VectorSub(to.Target, from.Target), share));
  const float turn = std::remainder(to.Yaw - from.Yaw, 2 * kPi);
  view.Yaw = from.Yaw + turn * share;
  view.Pitch = from.Pitch + (to.Pitch - from.Pitch) * share;
  const float near = std::max(from.Distance, 1.0f), far = std::max(to.Distance, 1.0f);
  view.Distance = near * std::pow(far / near, share);
  return view;
}

TLanding PredictLanding(const TFlight& flight, const TVector3& gravity, float wind, const TGroundHeight& ground,
                        float halfWidth, int32_t maxTicks) {
  TLanding landing;
  TVector3 position = flight.Position, step = flight.Step;
  for (int32_t tick = 0; tick <= maxTicks; ++tick) {
    if (std::fabs(position.X) > halfWidth) return landing;
    if (position.Y <= ground(position.X, position.Z)) {
      landing = {position, tick, true};
      return landing;
    }
    step = VectorAdd(step, gravity);
    step.X += wind;
    position = VectorAdd(position, step);
  }
  landing.Point = position;
  landing.Ticks = maxTicks;
  return landing;
}

TDirectorView TDirectorCamera::Overview(const TDirectorScene& scene, const TLens& lens) const {
  std::vector<TVector3> points;
  for (const TVector3& tank : scene.Tanks) AddAround(points, tank, 700, 600);
  return FrameView(points, 0, kOverviewPitch, lens, 0.1f, 6000, kFarthest);
}

TDirectorView TDirectorCamera::ShooterView(const TDirectorScene& scene, const TLens& lens) const {
  const TVector3 shooter = scene.Tanks[size_t(scene.Shooter)];
  // Close enough that the body fills kShooterShare of the frame's height.
  const float close = kTankHeight / (kShooterShare * 2 * lens.TanHalfY);
  if (scene.HumanAiming) {
    std::vector<TVector3> points;
    for (const TVector3& tank : scene.Tanks) AddAround(points, tank, 700, 600);
    return FrameView(points, 0, kShooterPitch, lens, 0.15f, close, kFarthest);
  }
  // The shooter a third of the way in, facing the middle of the other tanks.
  float others = 0;
  for (size_t i = 0; i < scene.Tanks.size(); ++i)
    if (int32_t(i) != scene.Shooter) others += scene.Tanks[i].X - shooter.X;
  const float toward = others > 0 ? 1.0f : others < 0 ? -1.0f : 0.0f;
  TDirectorView view;
  view.Pitch = kShooterPitch;
  view.Distance = close;
  view.Target = {shooter.X + toward * close * lens.TanHalfX * 0.35f, shooter.Y + 250, shooter.Z};
  return view;
}

TDirection TDirectorCamera::Plan(const TDirectorScene& scene, const TLens& lens) {
  TDirection direction = Choose(scene, lens);
  direction.Shot = Shot_;
  LastView_ = direction.View;
  return direction;
}

TDirection TDirectorCamera::Choose(const TDirectorScene& scene, const TLens& lens) {
  TDirection direction;
  const TShot before = Shot_;
  // A new turn cuts to its shooter.
  const bool newTurn = scene.Turn != Turn_;
  if (newTurn) {
    Turn_ = scene.Turn;
    HoldTicks_ = 0;
  }
  const bool hasShooter = scene.Shooter >= 0 && scene.Shooter < int32_t(scene.Tanks.size());
  FiredTicks_ = scene.Fired ? FiredTicks_ + 1 : 0;
  // Before the shooter fires, blasts are the last turn's late ones.
  const bool shooting = scene.Fired || !hasShooter;
  if (shooting && !scene.Blasts.empty()) {
    // The blast, its crater and the tanks it may reach.
    std::vector<TVector3> points;
    for (const TVector3& blast : scene.Blasts) {
      AddAround(points, blast, 1800, 2200);
      for (const TVector3& tank : scene.Tanks)
        if (HorizontalDistance(tank, blast) < 2500) AddAround(points, tank, 400, 400);
    }
    Shot_ = TShot::Blast;
    HoldTicks_ = kBlastHoldTicks;
    Held_ = FrameView(points, 0, kImpactPitch, lens, 0.15f, 3000, 30000);
    direction.View = Held_;
    return direction;
  }
  if (!scene.Flights.empty()) {
    // The shots landing near a tank, the soonest first; those landing near no one are left.
    std::vector<TLanding> landings;
    std::vector<TVector3> inFlight;
    for (const TFlight& flight : scene.Flights) {
      const TLanding landing =
          PredictLanding(flight, scene.Gravity, scene.Wind, scene.Ground, scene.HalfWidth, kLookAheadTicks);
      if (!landing.Landed) continue;
      const bool matters = std::any_of(scene.Tanks.begin(), scene.Tanks.end(), [&landing](const TVector3& tank) {
        return HorizontalDistance(tank, landing.Point) < kNearTank;
      });
      if (!matters) continue;
      landings.push_back(landing);
      inFlight.push_back(flight.Position);
    }
    if (landings.empty()) {
      // Dropped when it has been landing near no one for a few ticks running
      // (a missile's course settles only after its boost).
      const bool watched = before == TShot::Follow || before == TShot::Impact || before == TShot::Shooter;
      if (watched && ++UnwatchedTicks_ < kDropTicks) {
        direction.View = LastView_;
        return direction;
      }
      Shot_ = TShot::Overview;
      direction.Cut = before == TShot::Follow || before == TShot::Impact;
      direction.View = Overview(scene, lens);
      return direction;
    }
    UnwatchedTicks_ = 0;
    const int32_t soonest = std::min_element(landings.begin(), landings.end(), [](const TLanding& a, const TLanding& b) {
                              return a.Ticks < b.Ticks;
                            })->Ticks;
    std::vector<TVector3> points;
    // The shooter firing, before the shot is followed, unless it lands far off soon.
    const bool byShooter = hasShooter && std::all_of(landings.begin(), landings.end(), [&](const TLanding& landing) {
      return HorizontalDistance(landing.Point, scene.Tanks[size_t(scene.Shooter)]) < kBesideShooter;
    });
    if (Shot_ == TShot::Shooter && hasShooter && FiredTicks_ <= kFiringTicks &&
        (soonest > kImpactLeadTicks || byShooter)) {
      direction.View = ShooterView(scene, lens);
      return direction;
    }
    if (Shot_ == TShot::Impact || soonest <= kImpactLeadTicks) {
      for (const TLanding& landing : landings) {
        AddAround(points, landing.Point, 1500, 1500);
        for (const TVector3& tank : scene.Tanks)
          if (HorizontalDistance(tank, landing.Point) < 3000) AddAround(points, tank, 400, 400);
      }
      Shot_ = TShot::Impact;
      direction.Cut = before == TShot::Follow;
      direction.View = FrameView(points, 0, kImpactPitch, lens, 0.15f, 3000, 30000);
      return direction;
    }
    // A long flight (a missile circling, a shot far up) is left for the island.
    // (until the flights are over).
    FollowTicks_ = before == TShot::Follow || FollowTicks_ > kLongestFollowTicks ? FollowTicks_ + 1 : 0;
    if (FollowTicks_ > kLongestFollowTicks) {
      Shot_ = TShot::Overview;
      direction.View = Overview(scene, lens);
      return direction;
    }
    // The shot, where it will land and the tanks there.
    for (size_t i = 0; i < landings.size(); ++i) {
      AddAround(points, inFlight[i], 800, 400);
      AddAround(points, landings[i].Point, 800, 400);
      for (const TVector3& tank : scene.Tanks)
        if (HorizontalDistance(tank, landings[i].Point) < kNearTank) AddAround(points, tank, 400, 400);
    }
    Shot_ = TShot::Follow;
    direction.View = FrameView(points, 0, kFollowPitch, lens, 0.2f, 4000, kFarthest);
    return direction;
  }
  FollowTicks_ = 0;
  if (HoldTicks_ > 0) {
    --HoldTicks_;
    direction.View = Held_;
    return direction;
  }
  const bool aiming = hasShooter && !scene.Fired;
  // The shooter also while its shot is on the way out (or was a beam).
  const bool firing = hasShooter && before == TShot::Shooter && FiredTicks_ <= kFiringTicks;
  Shot_ = aiming || firing ? TShot::Shooter : TShot::Overview;
  direction.Cut = newTurn && aiming && before != TShot::Shooter;
  direction.View = Shot_ == TShot::Shooter ? ShooterView(scene, lens) : Overview(scene, lens);
  return direction;
}
