// Rolling projectiles: TStone falls, rolls downhill on the terrain, slows by
// friction, comes to rest on gentle slopes and dents the ground as it goes;
// TRollingShell is a stone that explodes on an item or when its life runs out.
#pragma once

#include <string_view>

#include "game/game_ammo.h"

namespace stone_property {
inline constexpr std::string_view Friction = "Friction";
inline constexpr std::string_view Stability = "Stability";
inline constexpr std::string_view Mass = "Mass";
inline constexpr std::string_view GravityK = "Gravity K";
inline constexpr std::string_view DentsInterval = "Dents interval";
inline constexpr std::string_view DentsValue = "Dents value";
inline constexpr std::string_view EnableRollingInEditor = "Enable rolling in editor";
inline constexpr std::string_view EnginePower = "Engine power";
inline constexpr std::string_view LifeTime = "Life time";
}  // namespace stone_property

class TStone : public TACAmmo {
 public:
  static const TItemClass Class;
  using TACAmmo::TACAmmo;
  const TItemClass& GetClass() const override { return Class; }

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // After the ammunition's tick: ground contact, movement, spin, gravity,
  // sliding downhill or coming to rest, and dents.
  bool Process() override;

  float Friction = 0;
  float Stability = 0;  // slopes and speeds below it let the stone rest
  float Mass = 0;
  float GravityK = 0;  // share of gravity that pulls it downhill
  float DentsInterval = 0;
  float DentsValue = 0;
  bool EnableRollingInEditor = false;  // kept for the scene format
  bool Grounded = false;               // it touched the ground this tick
  bool Planar = false;                 // it keeps to the X-Y plane
  float Size = 0;
  TVector3 LastDent{};
  TQuaternion Spin{1, 0, 0, 0};  // rotation per tick

 private:
  bool TouchGround(const class THCNMap& Map);
  void Roll(const class THCNMap& Map);
};

class TRollingShell : public TStone {
 public:
  static const TItemClass Class;
  using TStone::TStone;
  const TItemClass& GetClass() const override { return Class; }

  // Starts in the air, in the X-Y plane, handling its own hits.
  void Initialize() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Explodes on an item, or when its life is over.
  bool Process() override;

  float EnginePower = 0;  // kept for the scene format
  int32_t LifeTime = 0;   // ticks
  int32_t LifeLeft = 0;
};
