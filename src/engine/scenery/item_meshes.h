// Giving a scenery item a mesh it configured: shared with an equal mesh of
// the world, or kept as the item's own when it changes while the game runs.
#pragma once

#include <memory>

#include "engine/world/item.h"

// Replaces the item's meshes by Mesh, fully configured by the caller. With
// Share the world may hand back an equal listed mesh instead (and frees
// Mesh). The item's mesh manager learns of the new mesh. Returns the mesh held.
TTesselator* ReplaceItemMesh(TItem& Item, std::unique_ptr<TTesselator> Mesh, bool Share);

// The item's main mesh as a TMesh, or null.
template <typename TMesh>
TMesh* MainMeshOf(const TItem& Item) {
  return dynamic_cast<TMesh*>(Item.MainMesh);
}
