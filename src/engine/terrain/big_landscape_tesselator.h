// TBigLandscapeTesselator, an endless view-dependent terrain: a grid of
// vertices laid over the ground in front of the camera, rows spaced more
// widely with distance, drawn as one index strip reused row after row and
// refilled at every frame.
#pragma once

#include "engine/terrain/landscape_tesselator.h"

class TBigLandscapeTesselator : public TLandscapeTesselator {
 public:
  TBigLandscapeTesselator();

  // Sets the grid's columns and rows, its reach in cells and how often each
  // colour is averaged with mid-grey, in one step; the mesh is laid out anew.
  void SetAccuracy(int32_t NewXAccuracy, int32_t NewZAccuracy, int32_t NewDepthOfView, int32_t NewSmoothAmount);

  int32_t FillIndices(uint16_t* Dest) override;
  // Whether the camera moved, turned or zoomed since the last call.
  bool ViewChanged(const TRenderView& View) override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  int32_t XAccuracy = 100, ZAccuracy = 100;
  int32_t DepthOfView = 256;  // cells
  int32_t SmoothAmount = 0;
};
