// Replacing a scenery item's mesh.
#include "engine/scenery/item_meshes.h"

#include "engine/world/mesh_manager.h"
#include "engine/world/world.h"

TTesselator* ReplaceItemMesh(TItem& Item, std::unique_ptr<TTesselator> Mesh, bool Share) {
  Item.ClearMeshes();
  // Without Share or without a World, the item takes the pointer from the unique_ptr as it is.
  TTesselator* held = Share && Item.World ? Item.World->AddMeshToWorld(std::move(Mesh)) : Mesh.release();
  Item.AddMesh(held);
  // The lookup keeps a mesh already listed with the manager, as a shared one may be, from being
  // added twice.
  if (held && Item.Manager && Item.Manager->IndexOfMesh(held) < 0) Item.Manager->AddManagedMesh(held);
  return held;
}
