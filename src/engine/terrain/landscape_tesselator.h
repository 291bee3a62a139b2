// TLandscapeTesselator, the base of the terrain mesh generators: the height
// map it shows and the grid geometry copied from it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/tesselator.h"

class THCNMap;

class TLandscapeTesselator : public TTesselator {
 public:
  // Stores the map (not owned; null for none) and its visible words, copies
  // its grid geometry and asks for a new layout.
  virtual void SetMap(THCNMap* NewMap, const std::vector<uint32_t>* NewWords);

  THCNMap* Map = nullptr;
  const std::vector<uint32_t>* Words = nullptr;  // the map's MapWords
  int32_t CellShift = 0;
  int32_t Width = 0, Depth = 0;
  int32_t WidthShift = 0;
  int32_t HeightShift = 0;
  float TexScale = 0.1f;  // texture repeats per cell

 protected:
  // Whether the map still has the dimensions copied by SetMap.
  bool MapMatches() const;
};
