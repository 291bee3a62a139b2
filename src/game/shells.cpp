// The ballistic shells: the flight step every projectile shares, and the two
// cluster shells that split into sub-munitions.
#include "game/shells.h"

#include <cmath>
#include <numbers>

#include "basics/assertion.h"
#include "game/game_world.h"
#include "game/tank.h"

const TItemClass TShell::Class = {"TShell", CreateItemOf<TShell>};
const TItemClass TSeparatingShell::Class = {"TSeparatingShell", CreateItemOf<TSeparatingShell>};
const TItemClass TBombShell::Class = {"TBombShell", CreateItemOf<TBombShell>};

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kChildDistance = 100;  // sub-munitions start this far out
constexpr float kGrenadeLift = 1.4f;
constexpr float kSidewaysShare = 0.2f;  // of the spread that goes along Z
}  // namespace

// ---- TShell ----

bool TShell::Process() {
  RC_ASSERT(World, "TShell.Process: World is nil");
  // The distance adds this tick's speed before the move; a shell with CountDistance cleared stops
  // adding to it.
  if (CountDistance) Distance += std::sqrt(VectorSqrLength(Velocity));
  Position = VectorAdd(Position, Velocity);
  // The move uses the old velocity; gravity and then the wind, which acts only along X, change it
  // for the next tick.
  Velocity = VectorAdd(Velocity, World->Gravity);
  if (const TGameWorld* game = GameWorldOf(World)) Velocity.X += game->Wind;
  SetPosition(Position);
  return TACAmmo::Process();
}

// ---- TSeparatingShell ----

void TSeparatingShell::Initialize() {
  TShell::Initialize();
  // The first child is the sub-shell template that SpawnChild copies; its Processed flag is
  // cleared.
  if (ChildCount() > 0 && Child(0)) Child(0)->Flags &= ~item_flag::Processed;
}

int32_t TSeparatingShell::SetProperties(const TProperties& List) {
  const int32_t result = TShell::SetProperties(List);
  // Degrees, as an integer; Process converts them to radians.
  SpreadAngle = GetPropertyValue(List, shell_property::SpreadAngle, 0);
  GrenadesJitter = GetPropertyValue(List, shell_property::GrenadesJitter, 0);
  return result;
}

void TSeparatingShell::GetProperties(TProperties& List) const {
  TShell::GetProperties(List);
  AddProperty(List, shell_property::SpreadAngle, ptInteger, SpreadAngle);
  AddProperty(List, shell_property::GrenadesJitter, ptInteger, GrenadesJitter);
}

bool TSeparatingShell::Process() {
  const bool result = TShell::Process();
  if (HitFlags & ammo_hit::Ground) {
    const float spread = float(SpreadAngle) * kPi / 180;
    for (int32_t i = 0; i < SubshellsPerShoot; ++i) {
      float a = World->Random(spread);
      // When the shell moves towards −X, adding π negates the X component, so the fan still opens
      // the way the shell flies.
      if (Velocity.X < 0) a += kPi;
      // The first failed spawn ends the loop.
      if (!SpawnChild({std::cos(a), kGrenadeLift, kSidewaysShare * std::sin(a)})) break;
    }
  }
  return result;
}

bool TSeparatingShell::SpawnChild(const TVector3& D) {
  // A damaged scene's shell may lack its sub-shell template: it spawns nothing.
  if (ChildCount() == 0 || !Child(0)) return false;
  TGameWorld* game = GameWorldOf(World);
  if (!game) return false;
  // D is not unit length: (1, 1.4, 0) has a length of about 1.72, so a sub-shell starts about 172
  // units out.
  TACAmmo* child = game->SpawnAmmo(*Child(0), VectorAdd(Position, VectorScale(D, kChildDistance)),
                                   dynamic_cast<TTank*>(Shooter));
  if (!child) return false;
  const float jitter = float(ChildJitter());
  // The speed is ChildJitter() plus a signed random share of up to half of it, and it is also
  // scaled by D's length.
  child->Velocity = VectorScale(D, jitter + World->RandomSigned(jitter * 0.5f));
  // The child carries on the parent's flown distance.
  child->Distance = Distance;
  return true;
}

// ---- TBombShell ----

void TBombShell::Initialize() {
  TSeparatingShell::Initialize();
  AmmoKind = ammo_kind::BombShell;
}

int32_t TBombShell::SetProperties(const TProperties& List) {
  const int32_t result = TSeparatingShell::SetProperties(List);
  BombsCount = GetPropertyValue(List, shell_property::BombsCount, 0);
  BombsJitter = GetPropertyValue(List, shell_property::BombsJitter, 0);
  return result;
}

void TBombShell::GetProperties(TProperties& List) const {
  TSeparatingShell::GetProperties(List);
  AddProperty(List, shell_property::BombsCount, ptInteger, BombsCount);
  AddProperty(List, shell_property::BombsJitter, ptInteger, BombsJitter);
}

bool TBombShell::Process() {
  const bool result = TShell::Process();
  // Bombs are released on the first tick the shell is descending, unless it has already exploded.
  if (Exploded || Velocity.Y >= 0) return result;
  if (TGameWorld* game = GameWorldOf(World)) game->PlaySound("BombFall", Position);
  // Bomb directions lie flat (Y = 0), so each bomb leaves sideways with no lift.
  for (int32_t i = 0; i < BombsCount; ++i) {
    const float a = World->Random(2 * kPi);
    if (!SpawnChild({std::cos(a), 0, kSidewaysShare * std::sin(a)})) break;  // a damaged count stops there
  }
  Vanish();
  return result;
}
