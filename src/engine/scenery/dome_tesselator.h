// The dome generators: a quarter-sphere lattice of rings and sectors with
// one colour and a polar texture (the top at the texture's centre); the FX
// dome turns its texture with a time value.
#pragma once

#include <cstdint>

#include "engine/world/tesselator.h"

struct TDomeGeometry {
  int32_t Sectors = 0;
  int32_t Segments = 0;  // rings above the rim
  int32_t Radius = 0;
  int32_t Height = 0;
  float UVScale = 0;
  uint32_t Color = 0;  // renderer order, written as it is
  bool Inner = false;  // stored and compared; the geometry is the same

  bool operator==(const TDomeGeometry&) const = default;
};

class TDomeTesselator : public TTesselator {
 public:
  TDomeTesselator();

  // A dome without sectors or segments writes nothing; one whose vertices
  // would not fit 16-bit indices is refused (false) and keeps its old shape.
  // The content states stay as they are.
  bool SetGeometry(const TDomeGeometry& NewGeometry);
  const TDomeGeometry& Geometry() const { return Geometry_; }

  bool SameAs(const TTesselator& Other) const override;
  int32_t FillIndices(uint16_t* Dest) override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

 protected:
  // Texture coordinates of vertex (ring A, sector angle T in 512ths of a turn).
  virtual void DomeUV(int32_t A, int32_t T, float& U, float& V) const;

 private:
  TDomeGeometry Geometry_;
};

// A dome whose texture turns by ten degrees per unit of Time (the item sets
// its tick count). It changes every tick, so it is never shared.
class TFXDomeTesselator : public TDomeTesselator {
 public:
  bool SameAs(const TTesselator& Other) const override;

  int32_t Time = 0;

 protected:
  void DomeUV(int32_t A, int32_t T, float& U, float& V) const override;
};
