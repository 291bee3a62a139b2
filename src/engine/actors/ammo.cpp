// TAmmo's tick: the swept box against the root items, then the terrain.
#include "engine/actors/ammo.h"

#include <cmath>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/world.h"

const TItemClass TAmmo::Class = {"TAmmo", CreateItemOf<TAmmo>};

namespace {

constexpr int32_t kStepBackSteps = 100;  // the step back walks the move in one percent steps

// A box from From along Move, long enough to hold the whole move plus the
// projectile's own half length, as wide as the projectile.
TCollisionBody SweepBody(const TVector3& From, const TVector3& Move, const TVector3& HalfSize) {
  const float length = std::sqrt(VectorSqrLength(Move)) + HalfSize.Z;
  const TVector3 along = VectorSetLength(Move, 1);
  TCollisionBody body;
  const TVector3 side = VectorCross({0, 1, 0}, along);
  if (VectorSqrLength(side) < 1e-10f) {
    body.Orientation = Matrix3RotationX(1.5707964f);
  } else {
    const TVector3 a = VectorSetLength(side, 1);
    const TVector3 b = VectorSetLength(VectorCross(along, a), 1);
    body.Orientation = {{{a.X, a.Y, a.Z}, {b.X, b.Y, b.Z}, {along.X, along.Y, along.Z}}};
  }
  body.Position = From;
  AppendCollisionVolume(body, NewCollisionVolume(ckBox, {0, 0, length / 2}, {HalfSize.X, HalfSize.Y, length / 2}));
  return body;
}

}  // namespace

int32_t TAmmo::SetProperties(const TProperties& List) {
  const int32_t result = TActor::SetProperties(List);
  LandscapeCollisionTest = GetPropertyBool(List, ammo_property::LandscapeCollisionTest, false);
  ObjectsCollisionTest = GetPropertyBool(List, ammo_property::ObjectsCollisionTest, false);
  return result;
}

void TAmmo::GetProperties(TProperties& List) const {
  TActor::GetProperties(List);
  AddProperty(List, ammo_property::LandscapeCollisionTest, ptBoolean, LandscapeCollisionTest);
  AddProperty(List, ammo_property::ObjectsCollisionTest, ptBoolean, ObjectsCollisionTest);
}

void TAmmo::PostHit(TItem* Item) {
  World->Events.Post(world_event::AmmoHit, World->ItemRefs.Ref(this), World->ItemRefs.Ref(Item));
}

void TAmmo::SweepItems() {
  const TCollisionBody sweep =
      SweepBody(PreviousPosition, VectorSub(Position, PreviousPosition), CollisionBody.HalfSize);
  for (int32_t i = 0; i < World->RootCount(); ++i) {
    TItem* item = World->RootItem(i);
    if (!item || item == this || !FindCollision(sweep, item->CollisionBody)) continue;
    if (PostsEvents) PostHit(item);
    HitFlags |= ammo_hit::Item;
    HitObject = item;
  }
}

void TAmmo::HitGround() {
  const TLandscape* ground = MappedLandscape(World);
  if (!ground) return;
  const THCNMap& map = *ground->Map;
  const float halfHeight = CollisionBody.HalfSize.Y;
  if (Position.Y + halfHeight <= -map.Thickness) return;
  const int32_t height = map.GetHeight(Position.X, Position.Z);
  if (Position.Y - halfHeight >= float(height) || height < map.FloorHeight) return;

  if (PostsEvents) PostHit(nullptr);
  // Back along the move, one percent at a time, to the first point on or above
  // the surface: where the shell met the ground. Heights rise in 64-unit steps,
  // so a window around the surface could be jumped over on a slope.
  const TVector3 move = VectorSub(Position, PreviousPosition);
  TVector3 p = PreviousPosition;
  for (int32_t step = 1; step < kStepBackSteps; ++step) {
    const TVector3 back = VectorSub(Position, VectorScale(move, float(step) / kStepBackSteps));
    if (back.Y - halfHeight >= float(map.GetHeight(back.X, back.Z))) {
      p = back;
      break;
    }
  }
  SetPosition(p);
  HitFlags |= ammo_hit::Ground;
}

bool TAmmo::Process() {
  HitFlags = 0;
  HitObject = nullptr;
  bool result = false;
  if (FirstTick) {
    FirstTick = false;
  } else {
    if (World) {
      if (ObjectsCollisionTest) SweepItems();
      if (LandscapeCollisionTest) HitGround();
    }
    result = TActor::Process();
  }
  PreviousPosition = Position;
  return result;
}
