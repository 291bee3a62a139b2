// TACAmmo, the base of every projectile a tank fires: damage, explosive
// radius, power limit, shots per turn and the other settings of an
// ammunition kind, the distance it has flown and its smoke trail.
#pragma once

#include <string>
#include <string_view>

#include "engine/actors/ammo.h"

class TShellTrace;

// Kinds of ammunition, read by steering and the computer player.
namespace ammo_kind {
constexpr int32_t Shell = 0;
constexpr int32_t BombShell = 1;
constexpr int32_t Missile = 2;
constexpr int32_t HomingMissile = 3;
constexpr int32_t RollingShell = 4;
constexpr int32_t Laser = 5;
constexpr int32_t NapalmMissile = 6;
}  // namespace ammo_kind

namespace game_ammo_property {
inline constexpr std::string_view ExplosionName = "Sample explosion name";
inline constexpr std::string_view SoundName = "Sound name";
inline constexpr std::string_view Damage = "Damage";
inline constexpr std::string_view DamageGrowTicks = "Damage grow ticks";
inline constexpr std::string_view ExplosiveDamageRadius = "Explosive damage radius";
inline constexpr std::string_view MaxPower = "Max power";
inline constexpr std::string_view AffectedByGlobalForce = "Affected by global force";
inline constexpr std::string_view ShootsPerTurn = "Shoots per turn";
inline constexpr std::string_view ShellsPerShoot = "Shells per shoot";
inline constexpr std::string_view SubshellsPerShoot = "Subshells per shoot";
inline constexpr std::string_view LaunchTimeout = "Launch timeout";
inline constexpr std::string_view ReloadTime = "Reload time";
inline constexpr std::string_view UseDifficulty = "Use difficulty";
inline constexpr std::string_view DefaultCount = "Default count";
inline constexpr std::string_view Price = "Price";
inline constexpr std::string_view Unlimited = "Unlimited";
inline constexpr std::string_view Selectable = "Selectable";
inline constexpr std::string_view VisibleInShop = "Visible in shop";
inline constexpr std::string_view UVFrame = "UV frame";
}  // namespace game_ammo_property

// Within the world's extent: |X| and |Z| up to its X and Z, Y not below
// half its Y under 0. Flying things outside it are gone.
bool InsideWorldBounds(const TWorld& World, const TVector3& Position);

class TACAmmo : public TAmmo {
 public:
  using TAmmo::TAmmo;

  void Initialize() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // After the collision tests: leaving the world's extent counts as a hit on
  // nothing; the trace follows; the item fades in.
  bool Process() override;

  // The trace stops emitting and is forgotten.
  void StopTrace();
  // Gone without a hit (its load spent, its life over, off the map): deleted
  // later, no longer in flight for its shooter, its trace stopped. Exploded is
  // set, so that a hit posted in the same tick is dropped.
  void Vanish();

  float Fade = 0;  // 0 .. 1, +0.03 per tick
  int32_t AmmoKind = ammo_kind::Shell;
  std::string ExplosionName;  // the effect spawned where it hits
  std::string SoundName;      // played when it is spawned
  int32_t MaxPower = 0;
  int32_t Damage = 0;
  int32_t DamageGrowTicks = 0;
  int32_t ExplosiveDamageRadius = 0;
  int32_t DefaultCount = 0;  // count a weapon starts with
  int32_t ShootsPerTurn = 0;
  int32_t ShellsPerShoot = 0;
  int32_t SubshellsPerShoot = 0;
  int32_t ReloadTime = 0;  // ticks; the property shows seconds
  int32_t Price = 0;
  bool CountDistance = true;
  bool AffectedByGlobalForce = false;
  int32_t LaunchTimeout = 0;  // ticks between the shots of one turn
  float UseDifficulty = 0;    // multiplies the points it earns
  float Distance = 0;         // flown so far
  bool VisibleInShop = false, Selectable = false, Unlimited = false;
  int32_t UVFrame = 0;
  bool FiredByWeapon = false;  // launched by a weapon, not a sub-munition
  bool Exploded = false;
  bool HitHandled = false;
  TShellTrace* Trace = nullptr;  // in the Traces group; not owned
};
