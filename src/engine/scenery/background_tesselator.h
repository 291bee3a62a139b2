// TBackgroundTesselator, a picture over the whole screen: a lattice of
// pre-transformed vertices in screen pixels whose texture can be turned and
// zoomed.
#pragma once

#include <cstdint>

#include "engine/world/tesselator.h"

struct TBackgroundGeometry {
  uint32_t Color = 0x80808080;  // renderer order, written as it is
  int32_t Columns = 2;
  int32_t Rows = 2;
  int32_t Angle = 0;  // 512ths of a turn
  float Zoom = 1;

  bool operator==(const TBackgroundGeometry&) const = default;
};

class TBackgroundTesselator : public TTesselator {
 public:
  TBackgroundTesselator();

  // Fewer than 2 columns or rows draws nothing; a zoom of 0 counts as 1; a
  // lattice whose vertices would not fit 16-bit indices is refused (false)
  // and keeps its old shape. The mesh is laid out anew.
  virtual bool SetGeometry(const TBackgroundGeometry& NewGeometry);
  const TBackgroundGeometry& Geometry() const { return Geometry_; }
  void SetColor(uint32_t Color) { Geometry_.Color = Color; }

  bool SameAs(const TTesselator& Other) const override;
  int32_t FillIndices(uint16_t* Dest) override;
  // Spans the view's viewport.
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

 private:
  TBackgroundGeometry Geometry_;
};
