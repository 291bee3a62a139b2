// TGameWorld's side of a shot: spawning ammunition, its hits, the damage and
// points they bring, and explosions.
#include <algorithm>
#include <cmath>
#include <string>

#include "basics/run_counters.h"
#include "engine/actors/actor.h"
#include "engine/fx/fx_explosion.h"
#include "engine/scenery/colored_tree.h"
#include "game/game_ammo.h"
#include "game/game_commands.h"
#include "game/game_world.h"
#include "game/shell_trace.h"
#include "game/shells.h"
#include "game/tank.h"

namespace {

// Carries a shot from launch to score. SpawnAmmo clones an ammunition template into the Shells
// group, with a cloned trace in Traces. A later AmmoHit event reaches HandleAmmoHit, which drops
// hits on the shooter's own tank or shots and on trees, then marks the ammunition exploded,
// schedules its deletion, starts its named explosion and calls ApplyHit. ApplyHit damages either
// the tank struck directly or every tank the blast sphere touches, with damage falling off with
// distance, ignites trees, and credits kills and points to the shooter. The Shells group is capped
// at 192 children, which limits both spawning and added projectiles.
constexpr float kKillBonus = 2000;
// Example: a direct hit with UseDifficulty 1 from distance 300 earns 300 / 30 = 10 points.
constexpr float kDistancePerPoint = 30;
constexpr uint32_t kDirectHitColour = 0xFF608060;
constexpr uint32_t kExplosionColour = 0xFF808020;
constexpr float kShakeDivisor = 100000;  // camera shake: explosion size squared over this
constexpr int32_t kMaxLiveShells = 192;

// Shells fly through the island's trees.
bool IsTree(const TItem& Item) {
  // Matches exact class names only; a tree class under another name is not skipped.
  const std::string_view name = Item.GetClass().Name;
  return name == "TTree" || name == "TColoredTree" || name == "TRCTree";
}

// A body holding one sphere of radius Radius at Centre.
TCollisionBody SphereBody(const TVector3& Centre, float Radius) {
  TCollisionBody body;
  body.Position = Centre;
  // The sphere sits at the body's origin, so the body's Position is its centre.
  AppendCollisionVolume(body, NewCollisionVolume(ckSphere, {0, 0, 0}, {Radius, Radius, Radius}));
  return body;
}

// Adds a half and truncates: 2.5 gives 3, and -2.6 gives -2.
int32_t Rounded(float X) { return int32_t(std::trunc(X + 0.5f)); }

constexpr const char* kTreesGroup = "Trees";

}  // namespace

// Without a Shells group, the cap never applies.
bool TGameWorld::ShellsFull() const { return Shells && Shells->ChildCount() >= kMaxLiveShells; }

TItem* TGameWorld::AddToShells(std::unique_ptr<TItem> Item) {
  if (!Item || ShellsFull()) return nullptr;
  return Shells ? Shells->AddChild(std::move(Item)) : AddItem(std::move(Item));
}

TACAmmo* TGameWorld::SpawnAmmo(TItem& Template, const TVector3& Position, TTank* Tank) {
  // Debris whose blast throws debris again must not multiply without end.
  if (ShellsFull()) return nullptr;
  std::unique_ptr<TItem> clone = Template.Clone();
  auto* ammo = dynamic_cast<TACAmmo*>(clone.get());
  // A template that is not ammunition is discarded with its clone.
  if (!ammo) return nullptr;
  ammo->Shooter = Tank;
  ammo->Orientation = {1, 0, 0, 0};
  ammo->SetPosition(Position);
  // A trace is made only when the template has a ShellTrace child and there is a Traces group.
  auto* traceTemplate = dynamic_cast<TShellTrace*>(Template.FindChild("ShellTrace", false));
  if (traceTemplate && Traces) {
    std::unique_ptr<TItem> trace = traceTemplate->Clone();
    auto* shellTrace = static_cast<TShellTrace*>(trace.get());
    shellTrace->Orientation = {1, 0, 0, 0};
    shellTrace->Track(Position, {0, 0, 0});
    shellTrace->Initialize();
    shellTrace->Flags |= item_flag::Visible | item_flag::Processed;
    // The ammunition keeps a pointer to its trace, which the Traces group owns.
    ammo->Trace = static_cast<TShellTrace*>(Traces->AddChild(std::move(trace)));
  }
  ammo->Flags |= item_flag::Visible | item_flag::Processed;
  AddToShells(std::move(clone));
  // Paired with the decrement in HandleAmmoHit.
  if (Tank) ++Tank->ShellsInFlight;
  PlaySound(ammo->SoundName, Position);
  return ammo;
}

TItem* TGameWorld::SpawnExplosion(std::string_view Name, const TVector3& Position) {
  auto* effect = ExplosionTemplates ? dynamic_cast<TFXExplosion*>(ExplosionTemplates->FindChild(Name, true)) : nullptr;
  if (!effect) return nullptr;
  std::unique_ptr<TItem> clone = effect->Clone();
  auto* explosion = static_cast<TFXExplosion*>(clone.get());
  // The clone becomes a root item, not a child of the templates group.
  explosion->Parent = nullptr;
  explosion->SetPosition(Position);
  // All other flags are replaced.
  explosion->Flags = item_flag::Visible | item_flag::Processed;
  explosion->Drift = WindDrift();
  explosion->StartEffect(true);
  AddItem(std::move(clone));
  // Shake is size squared over 100000; an explosion of size 500 gives 2.5.
  Notifications.PostSingles(game_command::ExplosionStarted,
                            explosion->ExplosionSize * explosion->ExplosionSize / kShakeDivisor);
  return explosion;
}

void TGameWorld::HandleAmmoHit(TACAmmo* Ammo, TItem* Hit) {
  // Ammunition that ended its flight itself (its load spent, its life over)
  // earlier in this tick has made its last move: a hit found on it is dropped.
  if (!Ammo || Ammo->HitHandled || Ammo->Exploded) return;
  if (Hit) {
    const auto* sibling = dynamic_cast<const TACAmmo*>(Hit);
    // Shots of no tank (debris) may hit each other and anything else.
    const bool ownShot = Ammo->Shooter && (Hit == Ammo->Shooter || (sibling && sibling->Shooter == Ammo->Shooter));
    if (ownShot || IsTree(*Hit)) return;
  }
  auto* shooter = dynamic_cast<TTank*>(Ammo->Shooter);
  if (shooter) --shooter->ShellsInFlight;
  // Exploded is set before the blast, so a second hit event for the same ammunition this step is
  // dropped.
  Ammo->Exploded = true;
  DeleteLater(Ammo, death_flag::Destroy);
  Ammo->StopTrace();
  SpawnExplosion(Ammo->ExplosionName, Ammo->Position);
  ApplyHit(*Ammo, Hit);
  // The landing is recorded only for a tank's TShell with LaunchPower of 0 or more.
  if (const auto* shell = dynamic_cast<const TShell*>(Ammo); shell && shooter && shell->LaunchPower >= 0)
    shooter->RecordLanding(*shell);
  Ammo->HitHandled = true;
}

void TGameWorld::IgniteTrees(const TCollisionBody& Blast, float Radius) {
  const TItem* trees = FindItem(kTreesGroup, false);
  if (!trees) return;
  // Only TColoredTree children can burn: a tree must meet the blast and have its position within
  // Radius of the centre.
  for (int32_t i = 0; i < trees->ChildCount(); ++i) {
    auto* tree = dynamic_cast<TColoredTree*>(trees->Child(i));
    if (tree && Collides(Blast, tree->CollisionBody) &&
        VectorSqrLength(VectorSub(tree->GetWorldPosition(), Blast.Position)) < Radius * Radius)
      tree->Ignite();
  }
}

void TGameWorld::ApplyHit(TACAmmo& Ammo, TItem* HitObject) {
  float points = 0;
  TTank* firstHit = nullptr;
  bool direct = false;
  TTank* shooter = dynamic_cast<TTank*>(Ammo.Shooter);
  const float radius = float(Ammo.ExplosiveDamageRadius);
  const float useDifficulty = Ammo.UseDifficulty, distance = Ammo.Distance;
  // The shooter's kill: the bonus only for another tank.
  const auto countKill = [&](TTank& victim) {
    if (!shooter) return;
    // A tank destroying itself still adds to its Kills and posts TankDestroyed, but earns no
    // bonus.
    if (shooter != &victim) points += kKillBonus;
    ++shooter->Kills;
    PostItems(game_command::TankDestroyed, &victim, shooter);
  };

  if (auto* target = dynamic_cast<TTank*>(HitObject)) {
    firstHit = target;
    PlaySound("TankHit", target->Position);
    // The kill is judged on health before the damage and counted only for a tank not already dead.
    if (Ammo.Damage >= target->Health && !target->Dead) countKill(*target);
    target->SetHealth(target->Health - Ammo.Damage);
    points += useDifficulty * distance / kDistancePerPoint;
    direct = true;
  } else if (std::isfinite(Ammo.Position.X) && std::isfinite(Ammo.Position.Y) && std::isfinite(Ammo.Position.Z)) {
    // Ammunition lost to a position that is not a number leaves the world without a blast.
    if (Ammo.FiredByWeapon && shooter) shooter->LastImpact = Ammo.Position;
    if (radius > 0) {
      const TCollisionBody blast = SphereBody(Ammo.Position, radius);
      // A tank touching this core, 1/100 of the radius, is treated as being at distance 0.
      const TCollisionBody core = SphereBody(Ammo.Position, radius / 100);
      IgniteTrees(blast, radius);
      // From the last tank, so that a tank leaving the list does not skip another.
      for (int32_t i = int32_t(Tanks.size()) - 1; i >= 0; --i) {
        // Guards against the list having shrunk during the loop.
        if (i >= int32_t(Tanks.size())) continue;
        TTank& tank = *Tanks[size_t(i)];
        if (!Collides(blast, tank.CollisionBody)) continue;
        if (!firstHit) firstHit = &tank;
        const float size = CollisionSize(tank);
        const float reach = radius + size;
        const float squared = Collides(core, tank.CollisionBody)
                                  ? 0
                                  : std::min(VectorSqrLength(VectorSub(tank.Position, Ammo.Position)), reach * reach);
        // Distance is capped at radius plus hull size. With radius 100 and size 20, a tank 70 away
        // gets f = 1 - 50/100 = 0.5, so 80 damage becomes round(80 × 0.25) = 20; at 120 or beyond,
        // f is 0.
        const float f = 1 - (std::sqrt(squared) - size) / radius;
        const int32_t damage = Rounded(float(Ammo.Damage) * f * f);
        // A kill is counted only on the blow that takes positive health to zero or below.
        if (damage >= tank.Health && tank.Health > 0) countKill(tank);
        tank.SetHealth(tank.Health - damage);
        // Blast damage to the shooter's own tank earns no points.
        if (&tank != shooter) points += useDifficulty * f * f * distance / kDistancePerPoint;
      }
    }
  }

  // Any tank hit counts, including the shooter's own.
  if (firstHit) ++RunCounters.Hits;
  if (!shooter) return;
  // Only the first tank hit in each turn cycle is recorded.
  if (firstHit && shooter->LastHitCycle < TurnCycle) {
    shooter->LastHitTank = firstHit;
    shooter->LastHitCycle = TurnCycle;
  }
  const int32_t earned = Rounded(points);
  shooter->Score += earned;
  // Nothing is reported when no points were earned.
  if (points <= 0) return;
  Notifications.Post(game_command::Points, TempStore.AddValue(Ammo.Position), earned, Rounded(distance));
  ShowMessage((direct ? "Direct hit! " : "Explosion damage. ") + std::to_string(earned) + " points",
              direct ? kDirectHitColour : kExplosionColour);
}
