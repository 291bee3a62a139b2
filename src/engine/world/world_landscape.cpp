// TWorld's dealings with its landscape item: the budgeted relighting step of
// the frame, the lights handed to the landscape's map and picking the ground
// under a screen point. Without a landscape (or without its map) each of them
// does nothing.
#include "engine/terrain/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/ground_pick.h"
#include "engine/world/world.h"

namespace {

// Whether time A lies after time B on the wrapping millisecond clock.
bool After(uint32_t A, uint32_t B) { return int32_t(A - B) > 0; }

}  // namespace

TItem* TWorld::LandscapeItem() const { return Landscape; }

void TWorld::RelightLandscape() {
  if (!Landscape || !Landscape->Map || !After(Now, LastRelight + uint32_t(RelightInterval))) return;
  TMap& map = *Landscape->Map;
  map.Relight();
  LightLandscape();
  if (Landscape->MainMesh && (map.RelightWork != 0 || DirectionalCount < int32_t(Lights.size())))
    Landscape->MainMesh->Invalidate(false);
  LastRelight = Now;
}

void TWorld::LightMap(bool InvalidateMesh) {
  if (!Landscape || !Landscape->Map) return;
  Landscape->Map->SetLight(Ambient, Lights);
  if (InvalidateMesh && Landscape->MainMesh) Landscape->MainMesh->Invalidate(false);
}

void TWorld::UndoPointLights() {
  if (!Landscape || !Landscape->Map) return;
  TMap& map = *Landscape->Map;
  TMapLight converted;
  for (size_t i = size_t(DirectionalCount); i < Lights.size(); ++i) {
    map.ConvertLight(Lights[i], converted);
    map.RestoreDynamicArea(converted);
  }
}

void TWorld::LightLandscape() {
  if (!Landscape || !Landscape->Map) return;
  UndoPointLights();
  for (size_t i = size_t(DirectionalCount); i < Lights.size(); ++i) Landscape->Map->ApplyDynamicLight(Lights[i]);
}

bool TWorld::PickLandscape(const TRenderView& View, int32_t& X, int32_t& Y) {
  if (!Landscape || !Landscape->Map) return false;
  const TMap& map = *Landscape->Map;
  return PickGround(View, X, Y, float(map.CellSize), [&map](float GX, float GZ) { return float(map.GetHeight(GX, GZ)); });
}
