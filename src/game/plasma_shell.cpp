// Plasma shells bounce off the ground along the game's plane.
#include "game/plasma_shell.h"

#include <cmath>

#include "engine/actors/actor.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/game_world.h"

const TItemClass TPlasmaShell::Class = {"TPlasmaShell", CreateItemOf<TPlasmaShell>};

void TPlasmaShell::Initialize() {
  TShell::Initialize();
  PostsEvents = false;
  Bounces = 0;
}

int32_t TPlasmaShell::SetProperties(const TProperties& List) {
  const int32_t result = TShell::SetProperties(List);
  MaxBounces = GetPropertyValue(List, plasma_property::MaxBounces, 0);
  BounceMassLoss = GetPropertySingle(List, plasma_property::BounceMassLoss, 0);
  Elasticity = GetPropertySingle(List, plasma_property::Elasticity, 0);
  return result;
}

void TPlasmaShell::GetProperties(TProperties& List) const {
  TShell::GetProperties(List);
  AddProperty(List, plasma_property::MaxBounces, ptInteger, MaxBounces);
  AddSingleProperty(List, plasma_property::BounceMassLoss, BounceMassLoss);
  AddSingleProperty(List, plasma_property::Elasticity, Elasticity);
}

bool TPlasmaShell::Process() {
  const bool result = TShell::Process();
  if (HitFlags & ammo_hit::Item) PostHit(HitObject);
  // Bounced away from every tank, it can no longer matter: it blows up now.
  const TGameWorld* game = GameWorldOf(World);
  if (Bounces > 0 && game && game->OutOfPlay(Position, Velocity, float(ExplosiveDamageRadius))) {
    PostHit(nullptr);
    return result;
  }
  if (!(HitFlags & ammo_hit::Ground)) return result;
  const TLandscape* ground = MappedLandscape(World);
  if (Bounces >= MaxBounces || !ground) {
    PostHit(nullptr);
    return result;
  }
  // The slope seen in the game's plane; flat when the ground slopes only across it.
  TVector3 normal = ground->Map->GetNormal(Position.X, Position.Z);
  normal.Z = 0;
  normal = VectorSqrLength(normal) > 0 ? VectorSetLength(normal, 1) : TVector3{0, 1, 0};
  Velocity = VectorScale(VectorReflect(Velocity, normal), Elasticity);
  if (TGameWorld* game = GameWorldOf(World)) game->PlaySound("PlasmaHit", Position);
  ++Bounces;
  CountDistance = false;
  // A bounce too weak to lift it off the ground would only sink it back: it explodes there.
  if (VectorSqrLength(Velocity) <= VectorSqrLength(World->Gravity)) PostHit(nullptr);
  return result;
}
