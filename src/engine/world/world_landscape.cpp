// TWorld's dealings with its landscape item: the budgeted relighting step of
// the frame, the lights handed to the landscape's map and picking the ground
// under a screen point. Without a landscape each of them does nothing.
#include "engine/world/world.h"

TItem* TWorld::LandscapeItem() const { return nullptr; }

void TWorld::RelightLandscape() {}

void TWorld::LightMap(bool) {}

void TWorld::UndoPointLights() {}

void TWorld::LightLandscape() {}

bool TWorld::PickLandscape(const TRenderView&, int32_t&, int32_t&) { return false; }
