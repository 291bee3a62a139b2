// What the picture shows while a game is played, frame by frame, for the run
// statistics: whether the current tank is large enough to see, whether the
// horizon is in the frame, whether anything of the game is on screen at all,
// and how many explosions start where they are seen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "math/vector.h"

struct TRunCounters;

// A point's place on the screen as the renderer projects it: X and Y in pixels
// from the top left, W above 0 in front of the camera.
using TProjector = std::function<TVector4(const TVector3&)>;

struct TSightScene {
  int32_t Width = 0, Height = 0;          // of the frame, in pixels
  bool HasCurrentTank = false;
  TVector3 CurrentLow{}, CurrentHigh{};   // the current tank's body, a box in the world
  std::vector<TVector3> Tanks;            // the middles of the tanks in the game
  std::vector<TVector3> Blasts;           // explosions going on
  std::vector<TVector3> NewBlasts;        // explosions started since the frame before
  TVector3 Horizon{};                     // the sea's far edge straight ahead
};

struct TFrameSight {
  bool TankShown = false;       // the current tank's body spans kTankShare of the frame's height
  bool HorizonShown = false;
  bool SomethingShown = false;  // a tank or an explosion is on screen
  int32_t BlastsStarted = 0, BlastsSeen = 0;
};

inline constexpr float kTankShare = 0.03f;

TFrameSight LookAtFrame(const TSightScene& scene, const TProjector& project);

// Adds the frames of play to the run's counters; the longest stretch with
// nothing on screen is timed by the clock given with each frame.
class TViewMeter {
 public:
  void PlayFrame(const TFrameSight& sight, uint64_t nowMs, TRunCounters& counters);
  // A frame out of play (a menu, no game): a blank stretch ends there.
  void OtherFrame() { Blank_ = false; }

 private:
  bool Blank_ = false;
  uint64_t BlankSince_ = 0;
};
