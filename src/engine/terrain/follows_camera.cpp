// The camera's place for items that follow it.
#include "engine/terrain/follows_camera.h"

#include "engine/render/renderer.h"
#include "engine/world/world.h"

bool CameraFollowPosition(const TWorld* World, const TVector3& Offset, bool FixedY, TVector3& Position) {
  if (!World || !World->Renderer) return false;
  const TCamera& camera = World->Renderer->View.Camera;
  // With FixedY the camera's height is multiplied by zero, so Y is Offset.Y alone.
  Position = {camera.X + Offset.X, camera.Y * (FixedY ? 0.0f : 1.0f) + Offset.Y, camera.Z + Offset.Z};
  return true;
}
