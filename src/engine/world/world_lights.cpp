// TWorld's lights: the ambient colour and the light list, directional lights
// first, mirrored into the renderer's light slots position for position.
#include "engine/world/world.h"

#include <utility>

#include "engine/render/renderer.h"
#include "math/color.h"

void TWorld::SendLight(int32_t I) {
  // The renderer has a few slots; lights beyond them light only the terrain.
  if (Renderer && I < Renderer->LightSlots) Renderer->SetLight(I, Lights[size_t(I)]);
}

void TWorld::SetAmbient(uint32_t C) {
  if (Renderer) Renderer->SetAmbient(SwapRedBlue(C) & 0x00FFFFFF);
  Ambient = C;
  if (DirectionalCount > 0) LightMap(true);
}

int32_t TWorld::AddLight(const TLight& L) {
  if (int32_t(Lights.size()) >= kMaxWorldLights) return -1;
  Lights.push_back(L);
  const int32_t last = int32_t(Lights.size()) - 1;
  if (L.Kind == lkDirectional) {
    // The first non-directional light makes room by moving to the end.
    const int32_t at = DirectionalCount++;
    std::swap(Lights[size_t(at)], Lights[size_t(last)]);
    if (at != last) SendLight(at);
  }
  SendLight(last);
  if (Lights.size() == 1) LightMap(false);
  return last;
}

void TWorld::SetLight(int32_t I, const TLight& L) {
  if (I < 0 || I >= int32_t(Lights.size())) return;
  const bool wasDirectional = Lights[size_t(I)].Kind == lkDirectional;
  const bool isDirectional = L.Kind == lkDirectional;
  int32_t at = I;
  if (wasDirectional && !isDirectional && I < DirectionalCount)
    at = --DirectionalCount;
  else if (!wasDirectional && isDirectional && I >= DirectionalCount)
    at = DirectionalCount++;
  std::swap(Lights[size_t(I)], Lights[size_t(at)]);
  Lights[size_t(at)] = L;
  SendLight(I);
  if (at != I) SendLight(at);
  if (I == 0 || at == 0) LightMap(false);
}

void TWorld::DeleteLight(int32_t I) {
  const int32_t count = int32_t(Lights.size());
  if (I < 0 || I >= count) return;
  const int32_t lastDirectional = DirectionalCount - 1;
  if (I < DirectionalCount) {
    Lights[size_t(I)] = Lights[size_t(lastDirectional)];
    Lights[size_t(lastDirectional)] = Lights.back();
    --DirectionalCount;
  } else {
    Lights[size_t(I)] = Lights.back();
  }
  Lights.pop_back();
  // Keep the renderer's slots in the world's order: resend what moved, switch off the old last slot.
  for (int32_t moved : {I, lastDirectional})
    if (moved >= 0 && moved < count - 1) SendLight(moved);
  if (Renderer && count - 1 < Renderer->LightSlots) Renderer->DisableLight(count - 1);
}

void TWorld::ClearLights() {
  if (Renderer)
    for (int32_t i = 0; i < int32_t(Lights.size()) && i < Renderer->LightSlots; ++i) Renderer->DisableLight(i);
  Lights.clear();
  DirectionalCount = 0;
}
