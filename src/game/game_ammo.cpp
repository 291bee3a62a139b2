// TACAmmo: the ammunition settings as properties, and the tick's checks on
// the world's bounds, the trace and the fade-in.
#include "game/game_ammo.h"

#include <algorithm>
#include <cmath>

#include "engine/world/world.h"
#include "game/shell_trace.h"
#include "game/tank.h"
#include "game/tick_time.h"

namespace {
// Starting from 0, Fade reaches the clamp of 1 after 34 ticks (0.03 × 34 = 1.02).
constexpr float kFadeStep = 0.03f;
}  // namespace

// Written as the inside test so that a position with a NaN coordinate is outside.
bool InsideWorldBounds(const TWorld& World, const TVector3& Position) {
  const TVector3& extent = World.Extent;
  // Y has no upper limit, so a shell may climb without bound. For example, with extent Y = 500, Y
  // = −250 is inside and −251 is outside.
  return std::fabs(Position.X) <= extent.X && std::fabs(Position.Z) <= extent.Z && Position.Y >= -0.5f * extent.Y;
}

// Each new item starts fully faded out and counts its distance from 0.
void TACAmmo::Initialize() {
  TAmmo::Initialize();
  Fade = 0;
  CountDistance = true;
  Distance = 0;
}

// The base result is returned. A missing property reads as 0, false or an empty text. Reload time
// is read in seconds and stored in ticks.
int32_t TACAmmo::SetProperties(const TProperties& List) {
  const int32_t result = TAmmo::SetProperties(List);
  using namespace game_ammo_property;
  ExplosionName = GetPropertyText(List, game_ammo_property::ExplosionName, "");
  SoundName = GetPropertyText(List, game_ammo_property::SoundName, "");
  Damage = GetPropertyValue(List, game_ammo_property::Damage, 0);
  DamageGrowTicks = GetPropertyValue(List, game_ammo_property::DamageGrowTicks, 0);
  ExplosiveDamageRadius = GetPropertyValue(List, game_ammo_property::ExplosiveDamageRadius, 0);
  MaxPower = GetPropertyValue(List, game_ammo_property::MaxPower, 0);
  AffectedByGlobalForce = GetPropertyBool(List, game_ammo_property::AffectedByGlobalForce, false);
  ShootsPerTurn = GetPropertyValue(List, game_ammo_property::ShootsPerTurn, 0);
  ShellsPerShoot = GetPropertyValue(List, game_ammo_property::ShellsPerShoot, 0);
  SubshellsPerShoot = GetPropertyValue(List, game_ammo_property::SubshellsPerShoot, 0);
  LaunchTimeout = GetPropertyValue(List, game_ammo_property::LaunchTimeout, 0);
  ReloadTime = SecondsToTicks(World, GetPropertyValue(List, game_ammo_property::ReloadTime, 0));
  UseDifficulty = GetPropertySingle(List, game_ammo_property::UseDifficulty, 0);
  DefaultCount = GetPropertyValue(List, game_ammo_property::DefaultCount, 0);
  Price = GetPropertyValue(List, game_ammo_property::Price, 0);
  Unlimited = GetPropertyBool(List, game_ammo_property::Unlimited, false);
  Selectable = GetPropertyBool(List, game_ammo_property::Selectable, false);
  VisibleInShop = GetPropertyBool(List, game_ammo_property::VisibleInShop, false);
  UVFrame = GetPropertyValue(List, game_ammo_property::UVFrame, 0);
  return result;
}

// This mirrors SetProperties and writes ReloadTime back in seconds. AmmoKind, Fade, Distance and
// CountDistance are not written.
void TACAmmo::GetProperties(TProperties& List) const {
  TAmmo::GetProperties(List);
  using namespace game_ammo_property;
  AddShortTextProperty(List, game_ammo_property::ExplosionName, ExplosionName);
  AddShortTextProperty(List, game_ammo_property::SoundName, SoundName);
  AddProperty(List, game_ammo_property::Damage, ptInteger, Damage);
  AddProperty(List, game_ammo_property::DamageGrowTicks, ptInteger, DamageGrowTicks);
  AddProperty(List, game_ammo_property::ExplosiveDamageRadius, ptInteger, ExplosiveDamageRadius);
  AddProperty(List, game_ammo_property::MaxPower, ptInteger, MaxPower);
  AddProperty(List, game_ammo_property::AffectedByGlobalForce, ptBoolean, AffectedByGlobalForce);
  AddProperty(List, game_ammo_property::ShootsPerTurn, ptInteger, ShootsPerTurn);
  AddProperty(List, game_ammo_property::ShellsPerShoot, ptInteger, ShellsPerShoot);
  AddProperty(List, game_ammo_property::SubshellsPerShoot, ptInteger, SubshellsPerShoot);
  AddProperty(List, game_ammo_property::LaunchTimeout, ptInteger, LaunchTimeout);
  AddProperty(List, game_ammo_property::ReloadTime, ptInteger, TicksToSeconds(World, ReloadTime));
  AddSingleProperty(List, game_ammo_property::UseDifficulty, UseDifficulty);
  AddProperty(List, game_ammo_property::DefaultCount, ptInteger, DefaultCount);
  AddProperty(List, game_ammo_property::Price, ptInteger, Price);
  AddProperty(List, game_ammo_property::Unlimited, ptBoolean, Unlimited);
  AddProperty(List, game_ammo_property::Selectable, ptBoolean, Selectable);
  AddProperty(List, game_ammo_property::VisibleInShop, ptBoolean, VisibleInShop);
  AddProperty(List, game_ammo_property::UVFrame, ptInteger, UVFrame);
}

// The base tick runs first, so its collision tests come before the bounds test. An item out of
// bounds posts a hit on nothing and loses its trace, so the Track call below is skipped.
bool TACAmmo::Process() {
  const bool result = TAmmo::Process();
  if (World && !InsideWorldBounds(*World, Position)) {
    PostHit(nullptr);
    StopTrace();
  }
  if (Trace) Trace->Track(Position, {0, 0, 0});
  Fade = std::min(Fade + kFadeStep, 1.0f);
  return result;
}

// ShellsInFlight drops only if the item had not exploded yet, so a second Vanish, or one after an
// explosion, does not count it twice. A shooter that is not a tank is left alone.
void TACAmmo::Vanish() {
  if (World) World->DeleteLater(this, death_flag::Destroy);
  if (auto* shooter = dynamic_cast<TTank*>(Shooter); shooter && !Exploded) --shooter->ShellsInFlight;
  Exploded = true;
  StopTrace();
}

void TACAmmo::StopTrace() {
  // Trace is cleared after Stop, so later ticks stop tracking and a repeated StopTrace does
  // nothing.
  if (Trace) Trace->Stop();
  Trace = nullptr;
}
