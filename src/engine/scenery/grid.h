// TGrid, a flat disc that follows the camera like the sky, its texture
// drifting with the wind (the cloud layers over an island). A layer is seen
// from below only: at or under the camera it would lie on the scene like a
// floor (and fill the screen with blended pixels), so it is not drawn there.
#pragma once

#include "engine/terrain/follows_camera.h"

class TGridTesselator;

class TGrid : public TFollowsCamera<TItem> {
 public:
  static const TItemClass Class;
  using TFollowsCamera::TFollowsCamera;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  int32_t SetProperties(const TProperties& List) override;
  // Queues the layer only while it is over the camera.
  void Render() override;
  void GetProperties(TProperties& List) const override;
  // Moves the texture on by its speeds, in either direction.
  bool Process() override;
  // New drift speeds of the texture (texture units per tick).
  void SetTextureSpeed(float U, float V);

  float UBase = 0, UPhase = 0, VBase = 0, VPhase = 0;  // texture scrolling

 private:
  TGridTesselator* Mesh() const;
};
