// TRCVehicle, the ground behaviour of the game's vehicles: they fall while
// the ground under them is gone and settle onto the terrain over 20 ticks,
// tilting to its slope.
#pragma once

#include "engine/actors/actor.h"

class THCNMap;

// Values of TRCVehicle::SettleState.
namespace settle_state {
constexpr int32_t Unsettled = 0;  // falling, or not yet on the ground
constexpr int32_t Settling = 1;
constexpr int32_t Settled = 2;
}  // namespace settle_state

class TRCVehicle : public TActor {
 public:
  using TActor::TActor;

  // Ground probes from the first collision volume (else the bounds); unsettled.
  void Initialize() override;
  // The children, then (with a landscape) falling, settling and tilting.
  bool Process() override;

  TVector3 FallVelocity{};
  TQuaternion BaseOrientation{1, 0, 0, 0};  // the tilt is applied to it
  float SettleProgress = 1;                 // 0 .. 1
  float TargetTilt = 0;                     // radians about Z
  float Tilt = 0;
  float TargetHeight = 0;  // Position.Y to settle to
  float GroundLevel = 0;   // the larger side clearance when settling last began
  int32_t SettleState = settle_state::Unsettled;
  // Bottom corners and edge midpoints of the two sides (low X, high X), in
  // the item's own coordinates.
  TVector3 Probes[2][3]{};

 private:
  struct TProbe {
    float Clearance[2];  // mean clearance of each side
    bool Touching;       // some probe is on or below the ground
  };
  // The probes of the pose Pose compared with the ground.
  TProbe ProbeGround(const THCNMap& Map, const TMatrix4& Pose) const;
  // The local-to-world matrix of the tilt Angle at Place.
  TMatrix4 PoseMatrix(float Angle, const TVector3& Place) const;
  TQuaternion TiltedOrientation(float Angle) const;
};
