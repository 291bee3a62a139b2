// A landscape as the world's ground: its map lit with the world's lights,
// relit a budgeted step at a time, and picked under a screen point.
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/ground_pick.h"
#include "engine/world/world.h"

// The dynamic_cast gives null when the world's ground is not a landscape, so callers must check
// the result before use.
TLandscape* WorldLandscape(const TWorld& World) { return dynamic_cast<TLandscape*>(World.Ground); }

void TLandscape::SetLights(uint32_t Ambient, std::span<const TLight> Lights, bool InvalidateMesh) {
  // Without a map there is nothing to light, and the mesh is left as it is.
  if (!Map) return;
  Map->SetLight(Ambient, Lights);
  if (InvalidateMesh && MainMesh) MainMesh->Invalidate(false);
}

bool TLandscape::Relight(std::span<TLight> Lights, int32_t DirectionalCount) {
  if (!Map) return false;
  Map->Relight();
  ApplyPointLights(Lights, DirectionalCount);
  // The mesh is invalidated when the relight step did work or when any point light exists past
  // DirectionalCount; for example, 2 directional lights out of 3 give 2 < 3, so it is invalidated
  // even with RelightWork at 0.
  if (MainMesh && (Map->RelightWork != 0 || DirectionalCount < int32_t(Lights.size()))) MainMesh->Invalidate(false);
  return true;
}

void TLandscape::UndoPointLights(std::span<const TLight> Lights, int32_t DirectionalCount) {
  if (!Map) return;
  TMapLight converted;
  // Lights from DirectionalCount onward are the point lights; each is converted to the map's light
  // form to find the area to restore.
  for (size_t i = size_t(DirectionalCount); i < Lights.size(); ++i) {
    Map->ConvertLight(Lights[i], converted);
    Map->RestoreDynamicArea(converted);
  }
}

void TLandscape::ApplyPointLights(std::span<TLight> Lights, int32_t DirectionalCount) {
  if (!Map) return;
  // Every point light's area is restored before the loop below applies any of them again.
  UndoPointLights(Lights, DirectionalCount);
  for (size_t i = size_t(DirectionalCount); i < Lights.size(); ++i) Map->ApplyDynamicLight(Lights[i]);
}

bool TLandscape::Pick(const TRenderView& View, int32_t& X, int32_t& Y) const {
  if (!Map) return false;
  const TMap& map = *Map;
  // The lambda holds the map by reference and turns its heights into floats for PickGround, which
  // also gets the cell size.
  return PickGround(View, X, Y, float(map.CellSize), [&map](float GX, float GZ) { return float(map.GetHeight(GX, GZ)); });
}
