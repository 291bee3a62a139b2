// TSmartMeshManager: the mesh manager the world gives to items. It keeps what
// the previous frame wrote into its stream for as long as the front of the
// draw list stays the same, so static scenery is written once, not per frame.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/world/mesh_manager.h"

struct TStreamInfo;

class TSmartMeshManager : public TMeshManager {
 public:
  using TMeshManager::TMeshManager;

  // Reuses the unchanged front of the draw list (refilling meshes marked for
  // a refill in place) and writes the rest; grows the stream and starts again
  // when the meshes do not fit.
  void BuildBuffer() override;

 private:
  // The reuse of the previous frame's layout; returns the first draw-list
  // position that must be written anew.
  size_t KeepFront(TStreamInfo& Info, uint8_t* Vertices, uint16_t* Indices, int32_t Frame);
  // Writes the draw list from position First; returns the main mesh that did
  // not fit, or null.
  TTesselator* WriteFrom(size_t First, TStreamInfo& Info, uint8_t* Vertices, uint16_t* Indices,
                         int32_t Frame);

  // The frame of the last build: a second build in the same frame (no present
  // between them) cannot tell this frame's writes from the last one's.
  int32_t LastFrame = INT_MIN;
};
