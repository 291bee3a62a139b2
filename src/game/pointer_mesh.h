// TPointerMesh, the aiming arrow: a faceted lathe around +X made of a shaft of
// Segments parts, a shoulder that widens to the arrowhead, and the head's
// point. Each vertex carries a blend weight that falls along the arrow, so
// that the item's second matrix swings the tip about the base.
#pragma once

#include <cstdint>

#include "engine/world/tesselator.h"

// The arrow's shape; lengths in world units, StartAngle in radians.
struct TPointerGeometry {
  int32_t Sides = 4;     // facets around the axis
  int32_t Segments = 1;  // parts of the shaft
  float MainLength = 500;
  float SmoothStride = 0;
  float ArrowAttack = 30;
  float ArrowStride = 0;
  float ArrowLength = 100;
  float Radius = 50;
  float BigRadius = 100;
  float StartAngle = 0.78539816f;  // 45 degrees: a square section stands as a diamond
  float UScale = 1;
  float VScale = 1;

  bool operator==(const TPointerGeometry&) const = default;
};

class TPointerMesh : public TTesselator {
 public:
  TPointerMesh();

  // Takes the shape and sets the counts. Sides is kept within 3 .. 1024 and
  // Segments within what 16-bit indices reach with those sides.
  void Setup(const TPointerGeometry& NewGeometry);
  const TPointerGeometry& Geometry() const { return Geometry_; }
  // Shaft, head stride and head length: where the blend weight reaches 0.
  float TotalLength() const { return TotalLength_; }

  // Equal for every geometry parameter (UV scales and angles included, which
  // change the vertices as much as the lengths do).
  bool SameAs(const TTesselator& Other) const override;
  void CalcBounds(TVector3& Min, TVector3& Max) const override;
  int32_t FillIndices(uint16_t* Dest) override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

 private:
  int32_t RingCount() const { return Geometry_.Segments + 5; }

  TPointerGeometry Geometry_;
  float TotalLength_ = 0;
};
