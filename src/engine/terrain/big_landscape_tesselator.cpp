// The endless terrain's strip layout and its per-frame ground sampling.
#include "engine/terrain/big_landscape_tesselator.h"

#include <algorithm>
#include <cmath>

#include "engine/heightmap/hcn_map.h"

namespace {

// Keeps the vertex count within reach of 16-bit indices.
constexpr int32_t kMaxAccuracy = 254;
constexpr float kDefaultFieldOfView = 1.5707964f;
// Extra width on either side so the strip's edges stay out of sight while turning.
constexpr float kSideMargin = 1.25f;

uint8_t TowardsGrey(uint32_t Channel, int32_t Times) {
  int32_t value = int32_t(Channel);
  for (int32_t i = 0; i < Times && value != 128; ++i) value = (value + 128) / 2;
  return uint8_t(value);
}

}  // namespace

TBigLandscapeTesselator::TBigLandscapeTesselator() {
  VertexFormat = MakeVertexFormat(false, false, true, false, 1, 0);
  UpdateLayout();
  PrimitiveType = PrimitiveTypes[primitive_kind::TriangleStrip];
  SetAccuracy(XAccuracy, ZAccuracy, DepthOfView, SmoothAmount);
}

void TBigLandscapeTesselator::SetAccuracy(int32_t NewXAccuracy, int32_t NewZAccuracy, int32_t NewDepthOfView,
                                          int32_t NewSmoothAmount) {
  XAccuracy = std::clamp(NewXAccuracy, 1, kMaxAccuracy);
  ZAccuracy = std::clamp(NewZAccuracy, 1, kMaxAccuracy);
  DepthOfView = std::max(1, NewDepthOfView);
  SmoothAmount = std::max(0, NewSmoothAmount);
  VertexCount = (XAccuracy + 1) * (ZAccuracy + 1);
  IndexCount = (XAccuracy + 1) * 2;
  BatchCount = ZAccuracy - 1;
  BatchVertexStep = XAccuracy + 1;
  PrimitiveCount = XAccuracy * 2;
  VertexRange = (XAccuracy + 1) * 2;
  VertexState = IndexState = mesh_state::Rebuild;
}

int32_t TBigLandscapeTesselator::FillIndices(uint16_t* Dest) {
  for (int32_t i = 0; i <= XAccuracy; ++i) {
    Dest[2 * i] = uint16_t(i);
    Dest[2 * i + 1] = uint16_t(i + XAccuracy + 1);
  }
  IndicesWritten = IndexCount;
  IndexState = mesh_state::Refill;
  return IndexCount;
}

bool TBigLandscapeTesselator::ViewChanged(const TRenderView& View) {
  const TCamera& camera = View.Camera;
  const float current[6] = {camera.X, camera.Y, camera.Z, camera.Pitch, camera.Yaw, camera.FieldOfView};
  const bool changed = !std::equal(std::begin(current), std::end(current), std::begin(ViewCache));
  std::copy(std::begin(current), std::end(current), std::begin(ViewCache));
  return changed;
}

// Row r lies (r / ZAccuracy)^2 of the way out to DepthOfView cells ahead of the
// camera; each row spans the view's width at its distance, and the nearest row
// is at least a cell wide. Samples beyond the map are flat, grey ground.
int32_t TBigLandscapeTesselator::FillVertices(const TRenderView& View, uint8_t* Dest) {
  if (!Map) return 0;
  const TCamera& camera = View.Camera;
  const float fieldOfView = camera.FieldOfView > 0 ? camera.FieldOfView : kDefaultFieldOfView;
  const float halfSpread = std::tan(std::min(fieldOfView, 3.0f) / 2) * kSideMargin;
  const float forwardX = std::sin(camera.Yaw), forwardZ = std::cos(camera.Yaw);
  const float cellSize = float(Map->CellSize);
  const float reach = float(DepthOfView) * cellSize;
  const float textureScale = TexScale / cellSize;
  int32_t vertex = 0;
  for (int32_t row = 0; row <= ZAccuracy; ++row) {
    const float share = float(row) / float(ZAccuracy);
    const float distance = share * share * reach;
    const float halfWidth = std::max(distance, cellSize) * halfSpread;
    for (int32_t column = 0; column <= XAccuracy; ++column, ++vertex) {
      const float side = (float(column) / float(XAccuracy) * 2 - 1) * halfWidth;
      const float worldX = camera.X + forwardX * distance + forwardZ * side;
      const float worldZ = camera.Z + forwardZ * distance - forwardX * side;
      const float localX = worldX + Map->HalfWidth, localZ = worldZ + Map->HalfDepth;
      const uint32_t color = Map->GetColor(worldX, worldZ);
      SetVertexPosition(Dest, vertex, localX, float(Map->GetHeight(worldX, worldZ)), localZ);
      SetVertexColor(Dest, vertex, TowardsGrey(color >> 24, SmoothAmount), TowardsGrey(color >> 16 & 0xFF, SmoothAmount),
                     TowardsGrey(color >> 8 & 0xFF, SmoothAmount), TowardsGrey(color & 0xFF, SmoothAmount));
      SetVertexUV(Dest, vertex, localX * textureScale, localZ * textureScale);
    }
  }
  VerticesWritten = vertex;
  VertexState = mesh_state::Refill;
  return vertex;
}
