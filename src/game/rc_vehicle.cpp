// TRCVehicle: ground probes, falling, and settling onto the terrain's slope
// over 20 ticks.
#include "game/rc_vehicle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/world.h"

namespace {
// A sentinel far outside the slopes computed in Process, so the first slope always differs from it
// and starts a settle.
constexpr float kNoTargetTilt = 3141.5928f;
constexpr float kSettleStep = 0.05f;  // 20 ticks
constexpr float kSame = 0.00001f;
}  // namespace

void TRCVehicle::Initialize() {
  TActor::Initialize();
  TVector3 centre, half;
  if (const TCollisionVolume* box = CollisionBody.First.get()) {
    centre = box->Centre;
    half = box->Extents;
  } else {
    centre = VectorScale(VectorAdd(BoundsMin, BoundsMax), 0.5f);
    half = VectorScale(VectorSub(BoundsMax, BoundsMin), 0.5f);
  }
  // For each side, the probes sit on the bottom face at that X: at the near edge, the middle and
  // the far edge in Z.
  for (int32_t side = 0; side < 2; ++side) {
    const float x = side == 0 ? centre.X - half.X : centre.X + half.X;
    const float y = centre.Y - half.Y;
    Probes[side][0] = {x, y, centre.Z - half.Z};
    Probes[side][1] = {x, y, centre.Z};
    Probes[side][2] = {x, y, centre.Z + half.Z};
  }
  SettleState = settle_state::Unsettled;
  // With GroundLevel at minus infinity, the first ground check always counts as a change.
  GroundLevel = -std::numeric_limits<float>::infinity();
  TargetTilt = kNoTargetTilt;
  SettleProgress = 1;
}

TQuaternion TRCVehicle::TiltedOrientation(float Angle) const {
  return QuaternionMultiply(GetQuaternion({0, 0, 1}, Angle), BaseOrientation);
}

TMatrix4 TRCVehicle::PoseMatrix(float Angle, const TVector3& Place) const {
  TMatrix4 pose = MatrixTranslation(Place.X, Place.Y, Place.Z);
  QuaternionToMatrix(TiltedOrientation(Angle), pose);
  return MatrixMultiply(MatrixScaling(Scale.X, Scale.Y, Scale.Z), pose);
}

TRCVehicle::TProbe TRCVehicle::ProbeGround(const THCNMap& Map, const TMatrix4& Pose) const {
  TProbe probe{{0, 0}, false};
  for (int32_t side = 0; side < 2; ++side) {
    float sum = 0;
    for (const TVector3& local : Probes[side]) {
      const TVector4 p = TransformPoint(Pose, local);
      const float clearance = p.Y - float(Map.GetHeight(p.X, p.Z));
      if (clearance <= 0) probe.Touching = true;
      sum += clearance;
    }
    probe.Clearance[side] = sum / 3;
  }
  return probe;
}

bool TRCVehicle::Process() {
  const bool result = TActor::Process();
  const TLandscape* ground = MappedLandscape(World);
  if (!ground) return result;
  const THCNMap& map = *ground->Map;

  Position = VectorAdd(Position, FallVelocity);
  SetPosition(Position);
  // Gravity builds up only while the vehicle is unsettled and no probe touches; a settling or
  // settled vehicle does not fall here.
  if (!ProbeGround(map, WorldMatrix).Touching && SettleState == settle_state::Unsettled) {
    FallVelocity = VectorAdd(FallVelocity, World->Gravity);
    return result;
  }
  FallVelocity = {0, 0, 0};
  if (SettleProgress < 1) {
    SettleProgress += kSettleStep;
    if (SettleProgress > 1) {
      SettleProgress = 1;
      SettleState = settle_state::Settled;
    }
    const float p = SettleProgress;
    // Tilt and height move a share p of the remaining way each tick, with p growing by 0.05, so
    // the step with p at 1 lands exactly on the targets.
    Tilt = (1 - p) * Tilt + p * TargetTilt;
    Position.Y = (1 - p) * Position.Y + p * TargetHeight;
  }

  const TVector3 normal = map.GetNormal(Position.X, Position.Z);
  // This is the normal's angle from +X, less 90°: flat ground's (0, 1, 0) gives 0, and a normal of
  // (0.5, 0.866, 0) gives −30°, in radians.
  const float slope = std::atan2(normal.Y, normal.X) - std::numbers::pi_v<float> / 2;
  // The trial pose is taken at Y = 0, so −highest is the height that brings the higher side's mean
  // clearance to zero: side means of −40 and −35 give TargetHeight 35.
  const TProbe trial = ProbeGround(map, PoseMatrix(slope, {Position.X, 0, Position.Z}));
  const float highest = std::max(trial.Clearance[0], trial.Clearance[1]);
  const bool groundChanged = std::fabs(GroundLevel - highest) > kSame;
  // Ground that changed while the trial pose touches nothing sends the vehicle back to falling.
  if (groundChanged && !trial.Touching) {
    SettleState = settle_state::Unsettled;
  } else if (groundChanged || std::fabs(slope - TargetTilt) > kSame) {
    SettleProgress = 0;
    TargetTilt = slope;
    TargetHeight = -highest;
    GroundLevel = highest;
    SettleState = settle_state::Settling;
  }
  SetOrientation(TiltedOrientation(Tilt));
  return result;
}
