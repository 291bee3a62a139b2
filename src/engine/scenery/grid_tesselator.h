// TGridTesselator, a flat disc drawn as a fan of triangles around its centre,
// coloured from the centre colour out to the rim colour, its texture repeated
// and shifted by the item (cloud layers).
#pragma once

#include <cstdint>

#include "engine/scenery/texture_scroll.h"
#include "engine/world/tesselator.h"

struct TGridGeometry {
  uint32_t CenterColor = 0x80808080;  // renderer order, written as they are
  uint32_t SideColor = 0x80808080;
  int32_t Sectors = 1000;
  float Radius = 1000;
  float RepeatsInWidth = 1;
  float RepeatsInHeight = 1;
  float USpeed = 0;
  float VSpeed = 0;

  bool operator==(const TGridGeometry&) const = default;
};

class TGridTesselator : public TTesselator {
 public:
  TGridTesselator();

  // Takes the shape; the offsets start again at 0. No sectors draws nothing;
  // a fan whose vertices would not fit 16-bit indices is refused (false) and
  // the mesh keeps its old shape.
  virtual bool SetGeometry(const TGridGeometry& NewGeometry);
  const TGridGeometry& Geometry() const { return Geometry_; }

  bool SameAs(const TTesselator& Other) const override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  TTextureScroll Scroll;
  float UStep = 0, VStep = 0;  // texture repeats per world unit

 private:
  TGridGeometry Geometry_;
};
