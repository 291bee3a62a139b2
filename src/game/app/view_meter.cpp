// The frame measures of the run statistics.
#include "game/app/view_meter.h"

#include <algorithm>

#include "basics/run_counters.h"

namespace {

bool OnScreen(const TVector4& at, const TSightScene& scene) {
  // In front of the camera and inside the frame, edges included.
  return at.W > 0 && at.X >= 0 && at.X <= float(scene.Width) && at.Y >= 0 && at.Y <= float(scene.Height);
}

// The share of the frame's height the box covers on screen; 0 when it is off
// screen or partly behind the camera.
float HeightShare(const TVector3& low, const TVector3& high, const TSightScene& scene, const TProjector& project) {
  // The bounds start past any pixel value, so the first corner sets all four.
  float top = 1e30f, bottom = -1e30f, left = 1e30f, right = -1e30f;
  for (int corner = 0; corner < 8; ++corner) {
    // The corner's bits pick low or high on each axis, giving all eight corners of the box.
    const TVector3 p{corner & 1 ? high.X : low.X, corner & 2 ? high.Y : low.Y, corner & 4 ? high.Z : low.Z};
    const TVector4 at = project(p);
    if (at.W <= 0) return 0;
    top = std::min(top, at.Y);
    bottom = std::max(bottom, at.Y);
    left = std::min(left, at.X);
    right = std::max(right, at.X);
  }
  const float width = float(scene.Width), height = float(scene.Height);
  if (height <= 0 || right < 0 || left > width) return 0;
  // The box's vertical extent is clipped to the frame: with a height of 600, a top of -30 and a
  // bottom of 90 the share is 90 / 600 = 0.15.
  return std::max(0.0f, std::min(bottom, height) - std::max(top, 0.0f)) / height;
}

}  // namespace

TFrameSight LookAtFrame(const TSightScene& scene, const TProjector& project) {
  TFrameSight sight;
  sight.TankShown =
      scene.HasCurrentTank && HeightShare(scene.CurrentLow, scene.CurrentHigh, scene, project) >= kTankShare;
  sight.HorizonShown = OnScreen(project(scene.Horizon), scene);
  const auto seen = [&](const TVector3& p) { return OnScreen(project(p), scene); };
  sight.SomethingShown = std::any_of(scene.Tanks.begin(), scene.Tanks.end(), seen) ||
                         std::any_of(scene.Blasts.begin(), scene.Blasts.end(), seen);
  sight.BlastsStarted = int32_t(scene.NewBlasts.size());
  // Counts the explosions started since the last frame whose middle is on screen.
  sight.BlastsSeen = int32_t(std::count_if(scene.NewBlasts.begin(), scene.NewBlasts.end(), seen));
  return sight;
}

void TViewMeter::PlayFrame(const TFrameSight& sight, uint64_t nowMs, TRunCounters& counters) {
  ++counters.PlayFrames;
  if (sight.TankShown) ++counters.TankShownFrames;
  if (sight.HorizonShown) ++counters.HorizonFrames;
  counters.ExplosionsJudged += uint64_t(sight.BlastsStarted);
  counters.ExplosionsSeen += uint64_t(sight.BlastsSeen);
  if (sight.SomethingShown) {
    Blank_ = false;
    return;
  }
  // The first blank frame marks when the stretch began, and that frame itself adds 0.
  if (!Blank_) {
    Blank_ = true;
    BlankSince_ = nowMs;
  }
  // Updated on every blank frame: blank from 1000 ms and still blank at 1400 ms gives at least
  // 400.
  counters.LongestBlankMs = std::max(counters.LongestBlankMs, nowMs - BlankSince_);
}
