// Missiles: the boost and the ballistic flight, the homing missile's engine
// and steering, and the napalm missile's release of burning blobs.
#include "game/missiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/actors/actor.h"
#include "game/game_world.h"
#include "game/napalm.h"
#include "game/shell_trace.h"
#include "game/tank.h"
#include "game/tick_time.h"

const TItemClass TMissile::Class = {"TMissile", CreateItemOf<TMissile>};
const TItemClass TSimpleMissile::Class = {"TSimpleMissile", CreateItemOf<TSimpleMissile>};
const TItemClass THomingMissile::Class = {"THomingMissile", CreateItemOf<THomingMissile>};
const TItemClass TNapalmMissile::Class = {"TNapalmMissile", CreateItemOf<TNapalmMissile>};

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;
constexpr int32_t kHomingStraightTicks = 90;
constexpr float kHomingTurn = 0.034906585f;  // 2 degrees a tick
constexpr float kSteerThreshold = 0.001f;
constexpr float kHomingTraceSpeed = -0.3f;  // the trail's emitter speed, times Speed, along the nose
constexpr float kTraceLead = 2;             // the trail follows this many ticks ahead of the missile

TVector3 Row(const TMatrix4& M, int32_t R) { return {M[R][0], M[R][1], M[R][2]}; }

// The rotation that turns the X axis onto the direction of V; false (Q
// untouched) for a V of no length.
bool NoseAlong(const TVector3& V, TQuaternion& Q) {
  const float length = std::sqrt(VectorSqrLength(V));
  if (!(length > 0) || !std::isfinite(length)) return false;
  const TVector3 d = VectorScale(V, 1 / length);
  if (d.X < -0.99999f) {
    Q = {0, 0, 0, 1};  // half a turn about Z
    return true;
  }
  // Half way between X and d: the axis X x d scaled by sin, 1 + cos for twice the half-angle cosine.
  Q = QuaternionNormalize({1 + d.X, 0, -d.Z, d.Y});
  return true;
}

}  // namespace

// ---- TMissile ----

void TMissile::Initialize() {
  TACAmmo::Initialize();
  AmmoKind = ammo_kind::Missile;
  LifeLeft = MissileLifeTime;
  Distance = 1;
  BoostLength = 4096;
  BoostTicks = -1;
}

int32_t TMissile::SetProperties(const TProperties& List) {
  const int32_t result = TACAmmo::SetProperties(List);
  MissileLifeTime = SecondsToTicks(World, GetPropertyValue(List, missile_property::MissileLifeTime, 0));
  LaunchYJitterDegrees = GetPropertySingle(List, missile_property::LaunchYJitter, 0);
  LaunchZJitterDegrees = GetPropertySingle(List, missile_property::LaunchZJitter, 0);
  return result;
}

void TMissile::GetProperties(TProperties& List) const {
  TACAmmo::GetProperties(List);
  AddProperty(List, missile_property::MissileLifeTime, ptInteger, TicksToSeconds(World, MissileLifeTime));
  AddSingleProperty(List, missile_property::LaunchYJitter, LaunchYJitterDegrees);
  AddSingleProperty(List, missile_property::LaunchZJitter, LaunchZJitterDegrees);
}

float TMissile::LaunchZJitter() const { return LaunchZJitterDegrees * kDegree; }
float TMissile::LaunchYJitter() const { return LaunchYJitterDegrees * kDegree; }

void TMissile::StartBoost(const TMissileBoost& Boost) {
  LaunchDirection = Boost.Direction;
  LaunchPoint = Boost.LaunchPoint;
  LaunchVelocity = Boost.LaunchVelocity;
  Acceleration = Boost.Acceleration;
  BoostTicks = Boost.BoostTicks;
}

bool TMissile::EndOfLife() {
  if (LifeLeft >= 1) {
    --LifeLeft;
    return false;
  }
  if (!Exploded) Vanish();
  return true;
}

// ---- TSimpleMissile ----

bool TSimpleMissile::Process() {
  const bool result = TACAmmo::Process();
  if (EndOfLife()) return result;
  Position = VectorAdd(Position, Velocity);
  if (CountDistance) Distance += std::sqrt(VectorSqrLength(Velocity));
  // One tick of boost at a time; its last tick puts the missile where the ideal shot starts.
  if (BoostTicks >= 1) {
    Velocity = VectorAdd(Velocity, VectorScale(LaunchDirection, Acceleration));
    --BoostTicks;
  }
  if (BoostTicks == 0) {
    BoostTicks = -1;
    Position = LaunchPoint;
    Velocity = LaunchVelocity;
  } else if (BoostTicks < 0 && AffectedByGlobalForce && World) {
    Velocity = VectorAdd(Velocity, World->Gravity);
    if (const TGameWorld* game = GameWorldOf(World)) Velocity.X += game->Wind;
  }
  TQuaternion nose = Orientation;
  if (NoseAlong(Velocity, nose)) Orientation = nose;  // no velocity: the nose stays as it was
  SetOrientation(Orientation);
  SetPosition(Position);
  if (Trace) Trace->Track(VectorAdd(Position, VectorScale(Velocity, kTraceLead)), {0, 0, 0});
  // Past its boost and flying away from every tank, it can no longer matter: it blows up now.
  const TGameWorld* game = GameWorldOf(World);
  if (!Exploded && BoostTicks < 0 && game && game->OutOfPlay(Position, Velocity, float(ExplosiveDamageRadius)))
    PostHit(nullptr);
  return result;
}

// ---- THomingMissile ----

void THomingMissile::Initialize() {
  TMissile::Initialize();
  AmmoKind = ammo_kind::HomingMissile;
  BoostTicks = kHomingStraightTicks;
  Speed = StartSpeed;
  HomingTarget = nullptr;
}

int32_t THomingMissile::SetProperties(const TProperties& List) {
  const int32_t result = TMissile::SetProperties(List);
  EnginePower = GetPropertySingle(List, missile_property::EnginePower, 0);
  StartSpeed = GetPropertySingle(List, missile_property::StartSpeed, 0);
  MissileMass = GetPropertySingle(List, missile_property::MissileMass, 0);
  VisibilityRange = GetPropertyValue(List, missile_property::VisibilityRange, 0);
  return result;
}

void THomingMissile::GetProperties(TProperties& List) const {
  TMissile::GetProperties(List);
  AddSingleProperty(List, missile_property::EnginePower, EnginePower);
  AddSingleProperty(List, missile_property::StartSpeed, StartSpeed);
  AddSingleProperty(List, missile_property::MissileMass, MissileMass);
  AddProperty(List, missile_property::VisibilityRange, ptInteger, VisibilityRange);
}

void THomingMissile::SteerToTarget() {
  const TGameWorld* game = GameWorldOf(World);
  const TLandscape* ground = MappedLandscape(World);
  if (!game) return;
  // A target that has left the game (destroyed) is given up; it is compared, not followed.
  if (HomingTarget && std::find(game->Tanks.begin(), game->Tanks.end(), HomingTarget) == game->Tanks.end())
    HomingTarget = nullptr;
  if (!HomingTarget) {
    const float range = float(ground ? ground->Map->CellSize : 0) * float(VisibilityRange);
    std::vector<TTank*> inRange;
    game->TanksInRange(Position, inRange, range);
    float nearest = 2 * range * range;
    for (TTank* tank : inRange) {
      if (tank == Shooter) continue;
      const TVector4 point = tank->GetWorldPoint();
      const float squared = VectorSqrLength(VectorSub({point.X, point.Y, point.Z}, Position));
      if (squared < nearest) {
        nearest = squared;
        HomingTarget = tank;
      }
    }
    if (!HomingTarget) return;
  }
  const TVector3 offset = VectorSub(HomingTarget->Position, Position);
  const TMatrix4 axes = QuaternionToMatrix(Orientation);
  const float ly = VectorDot(offset, Row(axes, 1)), lz = VectorDot(offset, Row(axes, 2));
  const float k = lz != 0 ? std::fabs(1 / lz) : 1;
  float turn = 0;
  if (ly * k > kSteerThreshold)
    turn = kHomingTurn;
  else if (ly * k < -kSteerThreshold)
    turn = -kHomingTurn;
  if (turn != 0) SetOrientation(QuaternionNormalize(QuaternionMultiply(Orientation, GetQuaternion({0, 0, 1}, turn))));
}

bool THomingMissile::Process() {
  if (BoostTicks < 1)
    SteerToTarget();
  else
    --BoostTicks;
  const bool result = TACAmmo::Process();
  if (EndOfLife()) return result;
  if (MissileMass != 0) {
    const float drag = World ? World->Drag : 0;
    Speed = (EnginePower / MissileMass + Speed) * (1 - drag / MissileMass);
    const TVector3 nose = Row(QuaternionToMatrix(Orientation), 0);
    if (CountDistance) Distance += Speed;
    Velocity = VectorScale(nose, Speed);
    SetPosition(VectorAdd(Position, Velocity));
    if (Trace) Trace->Track(Position, VectorScale(nose, kHomingTraceSpeed * Speed));
  }
  // Past its straight flight with nothing in sight, flying away from every
  // tank, it would only cross the sky until its life ends: it blows up now.
  const TGameWorld* game = GameWorldOf(World);
  if (!Exploded && BoostTicks < 1 && !HomingTarget && game &&
      game->OutOfPlay(Position, Velocity, float(ExplosiveDamageRadius)))
    PostHit(nullptr);
  return result;
}

// ---- TNapalmMissile ----

void TNapalmMissile::Initialize() {
  TSimpleMissile::Initialize();
  AmmoKind = ammo_kind::NapalmMissile;
  Released = 0;
  LastRelease = 0;
  if (TItem* napalm = FindChild("Napalm", true)) napalm->Flags &= ~(item_flag::Visible | item_flag::Processed);
}

bool TNapalmMissile::ReleaseNapalm() {
  TGameWorld* game = GameWorldOf(World);
  auto* napalm = dynamic_cast<TNapalm*>(FindChild("Napalm", true));
  if (!game || !napalm) return false;
  std::unique_ptr<TItem> clone = napalm->Clone();
  auto* blob = static_cast<TNapalm*>(clone.get());
  blob->Shooter = dynamic_cast<TTank*>(Shooter);
  blob->Parent = nullptr;
  blob->Orientation = {1, 0, 0, 0};
  blob->SetPosition(Position);
  blob->Distance = Distance;
  blob->Flags = item_flag::Visible | item_flag::Processed;
  blob->Acceleration = game->WindDrift();
  blob->Initialize();
  if (!game->AddToShells(std::move(clone))) return false;
  game->AddWindAffected(blob);
  return true;
}

bool TNapalmMissile::Process() {
  const bool result = TSimpleMissile::Process();
  if (Exploded || !World) return result;
  const bool noseDown = QuaternionToMatrix(Orientation)[0][1] < 0;
  if (!noseDown) return result;
  bool releasing = true;
  while (releasing && Released < SubshellsPerShoot && World->TickCount - LastRelease >= LaunchTimeout) {
    ++Released;
    LastRelease = World->TickCount;
    // Without a blob to release (no template, no room) the load is spent.
    releasing = ReleaseNapalm();
  }
  if (Released >= SubshellsPerShoot || !releasing) {
    Vanish();
    if (TGameWorld* game = GameWorldOf(World)) game->SpawnExplosion(ExplosionName, Position);
  }
  return result;
}
