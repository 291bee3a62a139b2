// TTank's ballistic solution: the angle and power that bring a projectile
// from the muzzle to a point under gravity and wind. The wind is a constant
// acceleration along X, so gravity plus wind is one constant acceleration;
// in a frame turned until it points straight down the flight is the plain
// parabola, solved exactly there.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actors/actor.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/tank.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kAimErrorStep = 0.05f;  // the aim error shrinks by this with every solution
constexpr float kMissileBoost = 4096;   // missiles accelerate along the barrel this far first

// A rotation about Z by Angle (counter-clockwise in the X-Y plane).
struct TFrame {
  float Cos, Sin;
  explicit TFrame(float Angle) : Cos(std::cos(Angle)), Sin(std::sin(Angle)) {}
  TVector3 operator()(const TVector3& V) const { return {V.X * Cos - V.Y * Sin, V.X * Sin + V.Y * Cos, V.Z}; }
};

// The "Visibility range" (in cells) of a homing missile template.
float VisibilityRange(const TACAmmo& Ammo) {
  TProperties list;
  Ammo.GetProperties(list);
  return float(GetPropertyValue(list, "Visibility range", 0));
}

float CellSize(const TWorld* World) {
  const TLandscape* ground = MappedLandscape(World);
  return ground ? float(ground->Map->CellSize) : 0;
}

}  // namespace

bool TTank::AimAt(const TVector3& Point) {
  const TGameWorld* game = GameWorld();
  TVector3 pull = World ? World->Gravity : TVector3{};
  if (game) pull.X += game->Wind;
  const float tilt = std::atan2(pull.X, -pull.Y);  // from straight down, positive towards +X
  return SolveShot(Point, -std::sqrt(VectorSqrLength(pull)), -tilt);
}

bool TTank::SolveShot(const TVector3& Point, float NegGravity, float FrameAngle) {
  AimStatus = aim_status::None;
  if (!CurrentAmmo || !World) {
    AimStatus = aim_status::CannotAim;
    return false;
  }
  const TFrame frame(FrameAngle);
  const TVector3 pivot =
      Barrel ? TVector3{Barrel->WorldMatrix[3][0], Barrel->WorldMatrix[3][1], Barrel->WorldMatrix[3][2]} : Position;
  const float length = float(BarrelLength);
  TVector3 muzzle = frame(VectorAdd(pivot, {std::cos(AimAngle) * length, std::sin(AimAngle) * length, 0}));

  // The aim is off by a share of the horizontal distance while the error lasts.
  const float error = World->RandomSigned(AimError * 0.5f);
  TVector3 point = Point;
  point.X += (Point.X - muzzle.X) * error;
  point = frame(point);
  AimPoint = point;
  AimError = std::max(AimError - kAimErrorStep, 0.0f);

  const auto facesAway = [&] {
    const float dx = point.X - muzzle.X;
    return (dx < 0 && AimAngle < kPi / 2) || (dx > 0 && AimAngle > kPi / 2);
  };
  if (facesAway()) AimAngle = kPi - AimAngle;
  AimAngle = std::clamp(AimAngle, HullPitch + BarrelMin, HullPitch + BarrelMax);
  if (facesAway()) {
    AimStatus = aim_status::CannotAim;
    return false;
  }

  float phi = AimAngle + FrameAngle;
  const int32_t kind = CurrentAmmo->AmmoKind;
  if (kind == ammo_kind::Missile || kind == ammo_kind::NapalmMissile)
    muzzle = VectorAdd(muzzle, {std::cos(phi) * kMissileBoost, std::sin(phi) * kMissileBoost, 0});
  const float dx = point.X - muzzle.X, dy = point.Y - muzzle.Y;
  float distance = std::hypot(dx, point.Z - muzzle.Z);
  const auto inBarrelRange = [&](float Angle) {
    return Angle >= HullPitch + BarrelMin && Angle <= HullPitch + BarrelMax;
  };

  if (kind == ammo_kind::HomingMissile || kind == ammo_kind::Laser) {
    // Straight at the point, or for a homing missile high enough above it to see it.
    const float rise = kind == ammo_kind::HomingMissile ? VisibilityRange(*CurrentAmmo) * CellSize(World) : 0;
    phi = std::atan2(rise + dy, dx);
    AimStatus = inBarrelRange(phi) ? aim_status::Solved : aim_status::CannotAim;
    if (AimStatus == aim_status::Solved) TargetPower = Power;
  } else {
    // A bomb shell drops its load at the top of its arc, which lies halfway
    // along the flight; a rolling shell need only land short by its size.
    if (kind == ammo_kind::BombShell || kind == ammo_kind::NapalmMissile) distance *= 2;
    if (kind == ammo_kind::RollingShell)
      distance = std::max(distance - CollisionSize(*CurrentAmmo) * CurrentAmmo->Scale.Y, 0.9f * distance);
    for (int32_t attempt = 0; attempt < 2; ++attempt) {
      const float rise = std::fabs(std::tan(phi)) * distance;
      const float h = (kind == ammo_kind::BombShell || kind == ammo_kind::NapalmMissile) ? -rise : dy - rise;
      if (h >= 0) {
        // The point is not below the line of fire: a steeper shot.
        phi = dx > 0 ? HighFallbackAngle : kPi - HighFallbackAngle;
        AimStatus = aim_status::CannotAim;
        continue;
      }
      const float speed = std::sqrt(NegGravity * 0.5f / h) * distance / std::fabs(std::cos(phi));
      if (speed + 0.5f < float(CurrentAmmo->MaxPower) + 1) {
        TargetPower = std::max(int32_t(std::trunc(speed + 0.5f)), 0);
        AimStatus = aim_status::Solved;
        break;
      }
      // Out of reach (or no finite speed): the widest angle at full power.
      phi = dx > 0 ? LowFallbackAngle : kPi - LowFallbackAngle;
      AimStatus = aim_status::CannotAim;
      TargetPower = PowerLimit;
    }
  }
  AimAngle = phi - FrameAngle;
  return AimStatus != aim_status::CannotAim;
}
