// The ground as the world sees it: lit with the world's lights, relit a
// budgeted step at a time and picked under a screen point. A landscape item
// implements it; the world holds at most one (TWorld::Ground).
#pragma once

#include <cstdint>
#include <span>

#include "math/light.h"

class TItem;
struct TRenderView;

class TGround {
 public:
  virtual ~TGround() = default;

  // The item that is this ground.
  virtual const TItem* GroundItem() const = 0;
  // Hands over the ambient colour (engine order) and the lights; InvalidateMesh
  // has the ground's mesh rebuilt.
  virtual void SetLights(uint32_t Ambient, std::span<const TLight> Lights, bool InvalidateMesh) = 0;
  // One budgeted relighting step, then the point lights (those from
  // DirectionalCount on) again; false when there is nothing to light.
  virtual bool Relight(std::span<TLight> Lights, int32_t DirectionalCount) = 0;
  // Takes back what the point lights added.
  virtual void UndoPointLights(std::span<const TLight> Lights, int32_t DirectionalCount) = 0;
  // Takes back the point lights, then applies them anew.
  virtual void ApplyPointLights(std::span<TLight> Lights, int32_t DirectionalCount) = 0;
  // The ground point under screen pixel (X, Y), rounded into X and Y (X and Z
  // of the ground); false when the ray misses it or there is nothing to pick.
  virtual bool Pick(const TRenderView& View, int32_t& X, int32_t& Y) const = 0;
};
