// TIslandTesselator, the game's island: one vertex per map cell, surface
// triangles over the land and a skirt down to the island's underside along
// the coast and the grid's border. Static until invalidated.
#pragma once

#include "engine/terrain/landscape_tesselator.h"

class TIslandTesselator : public TLandscapeTesselator {
 public:
  TIslandTesselator();

  // Also makes height 0 open water in the map (FloorHeight 1), sizes the mesh
  // and restores the default scales.
  void SetMap(THCNMap* NewMap, const std::vector<uint32_t>* NewWords) override;
  // Whole quads over land; where one corner is water the quad keeps the
  // triangle without it; with two or more water corners it is left out.
  // PrimitiveCount becomes the triangles written; returns IndexCount.
  int32_t FillIndices(uint16_t* Dest) override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  float XScale = 256, YScale = 1, ZScale = 256;
  float IslandThickness = 2048;
};
