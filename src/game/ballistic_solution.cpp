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
#include "game/laser.h"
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

// The smallest launch speed (0 for none) at which a projectile that drops
// its load from the top of its arc on (a bomb shell, a napalm missile) is
// HalfRelease ticks past that top, the middle of its release, above TargetX.
// It flies Boost units along Angle from Muzzle first (a missile's boost),
// then is pulled down by Gravity (> 0) and along X by Wind. At speed P the
// top comes t = P sin / Gravity ticks later, at X = the launch point +
// P cos t + Wind t^2 / 2: a quadratic in P.
float DropSpeed(const TVector3& Muzzle, float Angle, float Boost, float TargetX, float Gravity, float Wind,
                float HalfRelease) {
  const float c = std::cos(Angle), s = std::sin(Angle);
  if (!(Gravity > 0) || s <= 0) return 0;
  const float a = c * s / Gravity + 0.5f * Wind * s * s / (Gravity * Gravity);
  const float b = HalfRelease * (c + Wind * s / Gravity);
  const float k = Muzzle.X + c * Boost - TargetX;
  float best = 0;
  const auto consider = [&best](float Speed) {
    if (Speed > 0 && std::isfinite(Speed) && (best == 0 || Speed < best)) best = Speed;
  };
  if (std::fabs(a) < 1e-12f) {
    if (b != 0) consider(-k / b);
    return best;
  }
  const float discriminant = b * b - 4 * a * k;
  if (discriminant < 0) return 0;
  const float root = std::sqrt(discriminant);
  consider((-b + root) / (2 * a));
  consider((-b - root) / (2 * a));
  return best;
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
  const TVector3 worldPoint = point;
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
  if (kind == ammo_kind::Missile)
    muzzle = VectorAdd(muzzle, {std::cos(phi) * kMissileBoost, std::sin(phi) * kMissileBoost, 0});
  const float dx = point.X - muzzle.X, dy = point.Y - muzzle.Y;
  float distance = std::hypot(dx, point.Z - muzzle.Z);
  const auto inBarrelRange = [&](float Angle) {
    return Angle >= HullPitch + BarrelMin && Angle <= HullPitch + BarrelMax;
  };

  if (kind == ammo_kind::HomingMissile || kind == ammo_kind::Laser) {
    // Neither falls: straight along the world's axes, with the barrel's own
    // angle. A laser goes at the point and only with a clear line to the
    // target's hull; a homing missile passes half its sight above the point,
    // so that the target comes well within its sight on the way.
    const float rise = kind == ammo_kind::HomingMissile ? VisibilityRange(*CurrentAmmo) * CellSize(World) / 2 : 0;
    const float angle = std::atan2(worldPoint.Y + rise - pivot.Y, worldPoint.X - pivot.X);
    bool clear = inBarrelRange(angle);
    if (clear) {
      const TVector3 way{std::cos(angle), std::sin(angle), 0};
      const TBeamEnd end = TraceBeam(*World, VectorAdd(pivot, VectorScale(way, length)), way, this);
      // A homing missile's straight climb must not meet the ground on the
      // shooter's half of the way, where its blast would come back on it.
      clear = kind == ammo_kind::Laser ? Target && end.Tank == Target
                                       : !end.Ends || end.Tank || end.Length > std::fabs(worldPoint.X - pivot.X) / 2;
    }
    AimStatus = clear ? aim_status::Solved : aim_status::CannotAim;
    if (clear) TargetPower = Power;
    phi = angle + FrameAngle;
  } else if (kind == ammo_kind::NapalmMissile || kind == ammo_kind::BombShell) {
    // Its load drops from the top of its arc on (napalm blobs fall straight
    // down, bombs scatter around): in the world's axes, the middle of the
    // release is put above the point.
    const float gravity = -World->Gravity.Y;
    const TGameWorld* game = GameWorld();
    const bool napalm = kind == ammo_kind::NapalmMissile;
    const float boost = napalm ? kMissileBoost : 0;
    const float halfRelease =
        napalm ? 0.5f * float(std::max(CurrentAmmo->SubshellsPerShoot - 1, 0)) * float(std::max(CurrentAmmo->LaunchTimeout, 1))
               : 0;
    const float angle = AimAngle;
    const TVector3 start = VectorAdd(pivot, {std::cos(angle) * length, std::sin(angle) * length, 0});
    const float wind = game ? game->Wind : 0;
    float speed = DropSpeed(start, angle, boost, worldPoint.X, gravity, wind, halfRelease);
    // Bombs fall on with the wind, which carries them Wind x height / gravity
    // along X on the way down from the top: the top goes that much upwind.
    for (int32_t pass = 0; pass < 2 && !napalm && speed > 0; ++pass) {
      const float rise = speed * std::sin(angle);
      const float height = std::max(start.Y + rise * rise / (2 * gravity) - worldPoint.Y, 0.0f);
      speed = DropSpeed(start, angle, boost, worldPoint.X - wind * height / gravity, gravity, wind, halfRelease);
    }
    // The top of the arc must be above the point for the load to come down on it.
    const float lift = speed * std::sin(angle);
    const float top = start.Y + std::sin(angle) * boost + lift * lift / (2 * gravity);
    const bool reached = speed > 0 && speed + 0.5f < float(CurrentAmmo->MaxPower) + 1 && top > worldPoint.Y;
    AimStatus = reached ? aim_status::Solved : aim_status::CannotAim;
    if (reached) TargetPower = int32_t(std::trunc(speed + 0.5f));
    phi = angle + FrameAngle;
  } else {
    // A rolling shell need only land short by its size.
    if (kind == ammo_kind::RollingShell)
      distance = std::max(distance - CollisionSize(*CurrentAmmo) * CurrentAmmo->Scale.Y, 0.9f * distance);
    for (int32_t attempt = 0; attempt < 2; ++attempt) {
      const float rise = std::fabs(std::tan(phi)) * distance;
      const float h = dy - rise;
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
