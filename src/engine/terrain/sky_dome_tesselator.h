// TSkyDomeTesselator, the sky: a hemisphere of rings and sectors whose vertex
// colours come from a polar colour table (the dome's top at the table's
// centre, its rim on a circle of radius one half).
#pragma once

#include <vector>

#include "engine/world/tesselator.h"

class TSkyDomeTesselator : public TTesselator {
 public:
  TSkyDomeTesselator();

  // Sectors around, Segments rings from rim to top (one ring writes nothing);
  // InnerSurface faces the triangles inwards; Vertical stands the dome on the
  // X-Z plane, otherwise it lies along X. The mesh is laid out anew.
  void Setup(int32_t NewSectors, int32_t NewSegments, float NewRadius, float NewHeight, float NewTexScale,
             bool NewClampTexture, bool NewInnerSurface, bool NewVertical);
  // Colours (B in bits 0-7, G 8-15, R 16-23, A 24-31), not owned; null
  // returns to the default table.
  void SetColorTable(const uint32_t* Colors, int32_t ColorsWidth, int32_t ColorsHeight);

  int32_t FillIndices(uint16_t* Dest) override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  int32_t Sectors = 0;
  int32_t Segments = 0;  // rings - 1
  float Radius = 0, Height = 0;
  float TexScale = 1;
  const uint32_t* ColorTable = nullptr;
  int32_t ColorTableWidth = 0, ColorTableHeight = 0;
  bool ClampTexture = false;
  bool InnerSurface = false;
  bool Vertical = false;

 private:
  uint32_t SampleColor(float U, float V) const;
  std::vector<uint32_t> DefaultColors_;
};
