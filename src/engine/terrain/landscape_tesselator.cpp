// The terrain mesh generators' common base.
#include "engine/terrain/landscape_tesselator.h"

#include "engine/heightmap/hcn_map.h"

void TLandscapeTesselator::SetMap(THCNMap* NewMap, const std::vector<uint32_t>* NewWords) {
  Map = NewMap;
  Words = NewWords;
  // With a null map every copied dimension is zero, so MapMatches stays false until a map is set.
  CellShift = Map ? Map->CellShift : 0;
  Width = Map ? Map->Width : 0;
  Depth = Map ? Map->Depth : 0;
  WidthShift = Map ? Map->WidthShift : 0;
  HeightShift = Map ? Map->HeightShift : 0;
  // Both states go to Rebuild, so the next fill lays the mesh out from scratch.
  VertexState = IndexState = mesh_state::Rebuild;
}

bool TLandscapeTesselator::MapMatches() const {
  // The product is taken in size_t so a large Width times Depth cannot overflow int32_t.
  return Map && Words && Map->Width == Width && Map->Depth == Depth &&
         Words->size() == size_t(Width) * size_t(Depth);
}
