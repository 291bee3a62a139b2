// TActor, the base of the items that move under simulation: its mesh comes
// from a vertex and an index array resource. Also the ground look-up and the
// collision size that every actor uses.
#pragma once

#include <span>

#include "engine/world/item.h"

class TLandscape;

class TActor : public TItem {
 public:
  static const TItemClass Class;
  TActor(std::string_view Name, TWorld* World, TItem* Parent);
  const TItemClass& GetClass() const override { return Class; }

  // The shared mesh of the two resources (none when neither index is valid);
  // MeshBounds from it, else from the collision body's half size.
  void SetMeshResources(int32_t Vertices, int32_t Indices) override;

  // The class the resource mesh is built with.
  TResourceMeshClass ActorMeshClass;
};

// The world's landscape when it has a height map attached; null otherwise.
TLandscape* MappedLandscape(const TWorld* World);

// The size field of the item's first collision volume (a sphere's radius);
// 0 without volumes.
float CollisionSize(const TItem& Item);

// The class references of TActor, TStandingActor and TVehicle, in
// registration order.
std::span<const TItemClass* const> ActorItemClasses();
