// The tree generators: a stem (a tapered tube) under a crown of stacked,
// twisted cones. Every vertex carries a blend weight that falls with height,
// so that an item's second matrix sways the top of the tree and not its foot.
#pragma once

#include <cstdint>

#include "engine/world/tesselator.h"

// The shape of a tree; lengths in world units.
struct TTreeGeometry {
  bool Stem = true;
  int32_t Smooth = 8;  // vertices per ring
  float LevelHeight = 200;
  float LevelStride = 300;
  float InnerRadius = 400;
  float OuterRadius = 800;
  float InnerRadiusStep = 80;
  float OuterRadiusStep = 80;
  float HeightFactor = 0.9f;
  float StemUHeight = 0.25f;
  float StemVHeight = 0.25f;
  float CrownUVRadius = 1.0f;
  float StemBottomRadius = 300;
  float StemTopRadius = 100;
  float StemHeight = 1000;
  float CrownStart = 200;
  int32_t Levels = 5;

  bool operator==(const TTreeGeometry&) const = default;
};

class TWholeTreeMesh : public TTesselator {
 public:
  TWholeTreeMesh();

  // Takes the shape and lays the mesh out anew. A ring below 3 vertices
  // becomes 3 and a negative level count 0; a shape whose vertices would not
  // fit 16-bit indices is refused (false) and the mesh keeps its old shape.
  virtual bool SetGeometry(const TTreeGeometry& NewGeometry);
  const TTreeGeometry& Geometry() const { return Geometry_; }
  // Crown top, or the stem's top when that is higher.
  float TotalHeight() const { return TotalHeight_; }

  bool SameAs(const TTesselator& Other) const override;
  void CalcBounds(TVector3& Min, TVector3& Max) const override;
  int32_t FillIndices(uint16_t* Dest) override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

 protected:
  // Pairs of rings of Smooth vertices: the stem's first when there is a stem,
  // then one per crown level.
  int32_t PairCount() const { return (Geometry_.Stem ? 1 : 0) + Geometry_.Levels; }
  int32_t StemVertexCount() const { return Geometry_.Stem ? 2 * Geometry_.Smooth : 0; }

 private:
  // Blend weight of a vertex at height Y: 1 at the foot, 0 at the top.
  float WeightAt(float Y) const;

  TTreeGeometry Geometry_;
  float TotalHeight_ = 0;
};

// A tree painted by vertex colours (engine order, R in the low byte): the
// stem's vertices take StemColour and the crown's CrownColour.
class TColoredTreeMesh : public TWholeTreeMesh {
 public:
  TColoredTreeMesh();

  bool SameAs(const TTesselator& Other) const override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  uint32_t StemColour = 0xC08040FF;
  uint32_t CrownColour = 0x80FF8080;
};
