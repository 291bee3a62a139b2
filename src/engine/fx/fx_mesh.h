// TFXMesh, the base of the small screen-facing effect meshes (billboards,
// smoke traces): a colour, a size rectangle in thousandths of a world unit
// and a depth bias. Its vertices are pre-transformed, computed from the view
// every time the mesh is drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/world/tesselator.h"

class TItem;

// The item's meshes replaced by this one (listed with the world, and with the
// item's manager when it has one); returns it.
TTesselator* ReplaceItemMeshes(TItem& Item, std::unique_ptr<TTesselator> Mesh);

// Sizes of the effects are kept in thousandths of a world unit.
inline constexpr int32_t kThousandthsPerUnit = 1000;
// A size in whole units as thousandths; sizes beyond the integers saturate.
int32_t ToThousandths(int32_t Units);

// Left, top, right, bottom, in thousandths of a world unit.
struct TSizeRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TSizeRect&) const = default;
};

class TFXMesh : public TTesselator {
 public:
  TFXMesh();

  // Each stores its value; a change has the mesh refilled.
  virtual void SetSizeRect(const TSizeRect& Rect);
  virtual void SetDepthBias(float X);

  uint32_t Color = 0xFFFFFFFF;  // renderer byte order
  TSizeRect SizeRect;
  float DepthBias = 0;
};
