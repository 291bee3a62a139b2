// Missiles: TMissile boosts along its launch direction and then flies
// ballistically (TSimpleMissile); THomingMissile flies under its own engine
// and turns towards the nearest tank; TNapalmMissile releases its "Napalm"
// child as burning blobs on its way down.
#pragma once

#include <string_view>

#include "game/game_ammo.h"
#include "game/weapon_kinds.h"

class TTank;

namespace missile_property {
inline constexpr std::string_view MissileLifeTime = "Missile life time";
inline constexpr std::string_view LaunchYJitter = "Launch Y axis jitter";
inline constexpr std::string_view LaunchZJitter = "Launch Z axis jitter";
inline constexpr std::string_view EnginePower = "Engine power";
inline constexpr std::string_view StartSpeed = "Start speed";
inline constexpr std::string_view MissileMass = "Missile mass";
inline constexpr std::string_view VisibilityRange = "Visibility range";
}  // namespace missile_property

class TMissile : public TACAmmo, public TLaunchedMissile {
 public:
  static const TItemClass Class;
  using TACAmmo::TACAmmo;
  const TItemClass& GetClass() const override { return Class; }

  // Full life, no boost yet (a missile nobody launched flies freely).
  void Initialize() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  float LaunchZJitter() const override;
  float LaunchYJitter() const override;
  float BoostDistance() const override { return BoostLength; }
  void StartBoost(const TMissileBoost& Boost) override;

  int32_t BoostTicks = -1;  // ticks of boost left; -1 once past the boost
  int32_t MissileLifeTime = 0;  // ticks; the property shows seconds
  int32_t LifeLeft = 0;
  float LaunchYJitterDegrees = 0, LaunchZJitterDegrees = 0;
  TVector3 LaunchPoint{}, LaunchVelocity{}, LaunchDirection{};
  float Acceleration = 0;
  float BoostLength = 4096;  // the distance of the boost

 protected:
  // Life ends: the missile leaves without exploding. True when it did.
  bool EndOfLife();
};

class TSimpleMissile : public TMissile {
 public:
  static const TItemClass Class;
  using TMissile::TMissile;
  const TItemClass& GetClass() const override { return Class; }

  // Life, one tick of movement and of boost (at its end the missile is put at
  // LaunchPoint with LaunchVelocity), gravity and wind once past the boost,
  // and the nose along the flight.
  bool Process() override;
};

class THomingMissile : public TMissile {
 public:
  static const TItemClass Class;
  using TMissile::TMissile;
  const TItemClass& GetClass() const override { return Class; }

  // Straight ahead for 90 ticks before it steers; Speed starts at "Start speed".
  void Initialize() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Steering, life, and the engine's speed along the nose.
  bool Process() override;

  float Speed = 0;
  float EnginePower = 0;
  float StartSpeed = 0;
  float MissileMass = 0;
  int32_t VisibilityRange = 0;  // cells
  TTank* HomingTarget = nullptr;  // one of the world's tanks; not owned

 private:
  // Picks the nearest other tank in range, then turns 2 degrees towards it.
  void SteerToTarget();
};

class TNapalmMissile : public TSimpleMissile {
 public:
  static const TItemClass Class;
  using TSimpleMissile::TSimpleMissile;
  const TItemClass& GetClass() const override { return Class; }

  // The "Napalm" template is never processed or drawn itself.
  void Initialize() override;
  // Flies as a simple missile; nose down, it releases a blob every "Launch
  // timeout" ticks, and after the last it bursts.
  bool Process() override;

  int32_t Released = 0;
  int32_t LastRelease = 0;  // tick count

 private:
  // A burning clone of the "Napalm" child falls from here; false when none
  // could be released (no template, or the Shells group is full).
  bool ReleaseNapalm();
};
