// TAmmo, the base of every projectile: each tick it sweeps a box along its
// movement and reports the items and the terrain it hits.
#pragma once

#include <string_view>

#include "engine/actors/actor.h"

namespace ammo_property {
inline constexpr std::string_view LandscapeCollisionTest = "Landscape collision test";
inline constexpr std::string_view ObjectsCollisionTest = "Objects collision test";
}  // namespace ammo_property

// Bits of TAmmo::HitFlags.
namespace ammo_hit {
constexpr int32_t Ground = 1 << 0;
constexpr int32_t Item = 1 << 1;
}  // namespace ammo_hit

class TAmmo : public TActor {
 public:
  static const TItemClass Class;
  using TActor::TActor;
  const TItemClass& GetClass() const override { return Class; }

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // The collision tests of a tick (none on the first): every root item met by
  // the box swept from the previous position, and the terrain, after which the
  // item is moved back to the surface. Hits are posted as world_event::AmmoHit
  // with references of the world's ItemRefs (ammunition, hit item or None) when
  // PostsEvents is set.
  bool Process() override;

  TItem* Shooter = nullptr;  // the item that fired it; not owned
  bool LandscapeCollisionTest = true;
  bool ObjectsCollisionTest = true;
  TVector3 PreviousPosition{};  // Position at the end of the previous tick
  bool FirstTick = true;
  int32_t HitFlags = 0;          // ammo_hit bits of this tick
  TItem* HitObject = nullptr;    // the last root item hit in this tick

 protected:
  // Posts an ammunition hit on Item (null: the ground or nothing).
  void PostHit(TItem* Item);

 private:
  void SweepItems();
  void HitGround();
};
