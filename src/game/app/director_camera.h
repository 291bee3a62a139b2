// The director camera: it chooses, tick by tick, what the picture shows, the
// way a person filming the game would: the shooter close while it aims and
// fires, a wide view of the island with its horizon and sky between turns, the shot
// while it can still land near a tank, a cut to where it lands just before it
// does, a hold on the blast and its crater. A shot that can matter to no one
// (out to sea, off the map) is dropped at once. Views are plain data; the
// game application turns them into its orbit camera.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "math/vector.h"

// What the camera looks at (Target), from how far, at which yaw and pitch
// (radians; a pitch below 0 looks down), as the orbit camera holds them: the
// eye stands at Target − Distance · (sin yaw · cos pitch, sin pitch, cos yaw · cos pitch).
struct TDirectorView {
  TVector3 Target{};
  float Yaw = 0, Pitch = 0, Distance = 1;
};

// Tangents of half the field of view, across and up.
struct TLens {
  float TanHalfX = 1, TanHalfY = 0.75f;
  // From the horizontal field of view (radians) and the frame's width / height.
  static TLens Of(float horizontalFieldOfView, float aspect);
};

// The ground's height under (x, z).
using TGroundHeight = std::function<float(float x, float z)>;

TVector3 ViewEye(const TDirectorView& view);
TVector3 ViewForward(const TDirectorView& view);

// The view of that yaw and pitch, looking at the middle of the points, from the
// least distance (within the limits) at which every point lies inside the frame
// with Margin (a share of each half of the frame) to spare. No points: the origin.
TDirectorView FrameView(std::span<const TVector3> points, float yaw, float pitch, const TLens& lens, float margin,
                        float minDistance, float maxDistance);

// The view with its eye at least Clearance over the ground and its line of
// sight to the target clear of hills: the target rises a step at a time (up to
// a limit), then the view looks further down.
TDirectorView ClearOfGround(TDirectorView view, const TGroundHeight& ground, float clearance);

// A step of the way from one view to another: the share of each difference
// (the distance in proportion, yaw the short way round).
TDirectorView EaseView(const TDirectorView& from, const TDirectorView& to, float share);

// A projectile in flight: where it is and how far it moved in the last tick.
struct TFlight {
  TVector3 Position{}, Step{};
};

struct TLanding {
  TVector3 Point{};
  int32_t Ticks = 0;     // from now
  bool Landed = false;   // false: it leaves the map or flies on past the look-ahead
};

// Where a flight comes down, each tick adding gravity and the wind (along X)
// to its step, looked at most maxTicks ahead; |X| beyond halfWidth is off the map.
TLanding PredictLanding(const TFlight& flight, const TVector3& gravity, float wind, const TGroundHeight& ground,
                        float halfWidth, int32_t maxTicks);

// What the director knows of the game at a tick.
struct TDirectorScene {
  std::vector<TVector3> Tanks;  // the tanks still in the game
  int32_t Shooter = -1;         // the tank whose turn it is, in Tanks; -1 none
  int32_t Turn = 0;             // changes when a turn starts
  bool Fired = false;           // the shooter has fired this turn
  bool HumanAiming = false;     // a person aims: the shooter and its enemies are framed
  std::vector<TFlight> Flights;
  std::vector<TVector3> Blasts;  // blasts going on (after the shooter fired they are its shot's)
  TVector3 Gravity{};            // per tick, as the wind
  float Wind = 0;
  float HalfWidth = 65536;
  TGroundHeight Ground;
};

enum class TShot { Overview, Shooter, Follow, Impact, Blast };

struct TDirection {
  TDirectorView View;
  TShot Shot = TShot::Overview;
  bool Cut = false;  // jump to the view rather than move to it
};

class TDirectorCamera {
 public:
  static constexpr int32_t kImpactLeadTicks = 24;   // the cut to a landing comes this early
  static constexpr int32_t kBlastHoldTicks = 15;    // after the last blast
  static constexpr int32_t kFiringTicks = 20;       // the shooter stays in view after it fires
  static constexpr int32_t kDropTicks = 5;          // a shot landing near no one is left after these
  static constexpr int32_t kLongestFollowTicks = 100;
  static constexpr float kBesideShooter = 3000;     // a landing this near shows in the shooter's view
  static constexpr int32_t kLookAheadTicks = 600;
  static constexpr float kNearTank = 6000;          // a landing this close to a tank matters
  static constexpr float kTankHeight = 180;
  static constexpr float kShooterShare = 0.06f;     // of the frame's height, the shooter's body

  // The view for this tick.
  TDirection Plan(const TDirectorScene& scene, const TLens& lens);
  // The next plan starts afresh (a new level).
  void Reset() { *this = TDirectorCamera{}; }

 private:
  TDirectorView Overview(const TDirectorScene& scene, const TLens& lens) const;
  TDirectorView ShooterView(const TDirectorScene& scene, const TLens& lens) const;
  TDirection Choose(const TDirectorScene& scene, const TLens& lens);

  TShot Shot_ = TShot::Overview;
  int32_t Turn_ = -1;
  int32_t HoldTicks_ = 0;
  int32_t FiredTicks_ = 0;
  int32_t UnwatchedTicks_ = 0;
  int32_t FollowTicks_ = 0;
  TDirectorView LastView_;
  TDirectorView Held_;
};
