// TWorld's dealings with its ground: the budgeted relighting step of the
// frame, the lights handed to it and picking it under a screen point. Without
// a ground each of them does nothing.
#include "engine/world/ground.h"
#include "engine/world/world.h"

namespace {

// Whether time A lies after time B on the wrapping millisecond clock.
bool After(uint32_t A, uint32_t B) { return int32_t(A - B) > 0; }

}  // namespace

void TWorld::RelightLandscape() {
  if (!Ground || !After(Now, LastRelight + uint32_t(RelightInterval))) return;
  if (Ground->Relight(Lights, DirectionalCount)) LastRelight = Now;
}

void TWorld::LightMap(bool InvalidateMesh) {
  if (Ground) Ground->SetLights(Ambient, Lights, InvalidateMesh);
}

void TWorld::UndoPointLights() {
  if (Ground) Ground->UndoPointLights(Lights, DirectionalCount);
}

void TWorld::LightLandscape() {
  if (Ground) Ground->ApplyPointLights(Lights, DirectionalCount);
}

bool TWorld::PickLandscape(const TRenderView& View, int32_t& X, int32_t& Y) {
  return Ground && Ground->Pick(View, X, Y);
}

void TWorld::ForgetGround(const TItem* Item) {
  if (Ground && Ground->GroundItem() == Item) Ground = nullptr;
}
