// Giving an item a mesh generator it made: listed with the world (which
// shares interchangeable meshes) and held by the item.
#pragma once

#include <memory>

#include "engine/world/item.h"
#include "engine/world/world.h"

inline TTesselator* AddItemMesh(TItem& Item, std::unique_ptr<TTesselator> Mesh) {
  return Item.AddMesh(Item.World ? Item.World->AddMeshToWorld(std::move(Mesh)) : Mesh.release());
}
