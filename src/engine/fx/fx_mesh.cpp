// The effect mesh base.
#include "engine/fx/fx_mesh.h"

#include "basics/numeric.h"
#include "engine/fx/screen_projection.h"
#include "engine/world/item_mesh.h"

// Helpers for the effect items and the base mesh of the screen-facing effects, whose setters mark
// the vertices for a refill only when a value really changes. ToThousandths multiplies in 64 bits,
// so 5 units give 5000, and 3,000,000 units (3e9, beyond int32) reach SaturatedInt without
// overflowing first.
int32_t ToThousandths(int32_t Units) { return SaturatedInt(int64_t(Units) * kThousandthsPerUnit); }

TTesselator* ReplaceItemMeshes(TItem& Item, std::unique_ptr<TTesselator> Mesh) {
  // Cleared before the new mesh is added, so the item ends with this mesh alone.
  Item.ClearMeshes();
  TTesselator* added = AddItemMesh(Item, std::move(Mesh));
  // The new mesh joins the manager's list in the old one's place.
  if (Item.Manager) Item.SetManager(Item.Manager);
  return added;
}

TFXMesh::TFXMesh() {
  VertexFormat = kScreenVertexFormat;
  UpdateLayout();
  PrimitiveType = PrimitiveTypes[primitive_kind::TriangleStrip];
}

void TFXMesh::SetSizeRect(const TSizeRect& Rect) {
  // An equal rectangle returns early and leaves a valid mesh unrefilled.
  if (Rect == SizeRect) return;
  SizeRect = Rect;
  VertexState = mesh_state::Refill;
}

void TFXMesh::SetDepthBias(float X) {
  if (X == DepthBias) return;
  DepthBias = X;
  VertexState = mesh_state::Refill;
}
