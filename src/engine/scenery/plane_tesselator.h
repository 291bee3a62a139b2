// TPlaneTesselator, a flat rectangle in the X-Z plane drawn as a strip of
// two triangles, its texture repeated and shifted by the item (water).
#pragma once

#include <cstdint>

#include "engine/scenery/texture_scroll.h"
#include "engine/world/tesselator.h"

struct TPlaneGeometry {
  uint32_t Color = 0x80808080;  // renderer order, written as it is
  float Width = 1000;           // half-extents
  float Height = 1000;
  float RepeatsInWidth = 1;
  float RepeatsInHeight = 1;
  float USpeed = 0;
  float VSpeed = 0;

  bool operator==(const TPlaneGeometry&) const = default;
};

class TPlaneTesselator : public TTesselator {
 public:
  TPlaneTesselator();

  // Takes the shape; the offsets start again at the texture's centre.
  virtual void SetGeometry(const TPlaneGeometry& NewGeometry);
  const TPlaneGeometry& Geometry() const { return Geometry_; }
  void SetColor(uint32_t Color) { Geometry_.Color = Color; }

  // Equal shapes are shared, unless the texture moves: each moving plane
  // keeps its own offsets.
  bool SameAs(const TTesselator& Other) const override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  TTextureScroll Scroll;
  float UStep = 0, VStep = 0;  // texture repeats per world unit

 private:
  TPlaneGeometry Geometry_;
};
