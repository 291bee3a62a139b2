// The background lattice over the viewport and its turned, zoomed texture.
#include "engine/scenery/background_tesselator.h"

#include <cstring>

#include "math/sin_table.h"

namespace {

// 16-bit indices reach 0 to 65535, which is 65536 vertices. So 256 by 256 passes and 257 by 256 is
// refused.
constexpr int64_t kMaxVertices = 65536;  // reachable with 16-bit indices
// Written as the fourth float after x, y and z, the reciprocal w a pre-transformed vertex carries.
constexpr float kReciprocalW = 0.001f;

}  // namespace

TBackgroundTesselator::TBackgroundTesselator() {
  VertexFormat = MakeVertexFormat(true, false, true, false, 1, 0);
  UpdateLayout();
  // The default 2 by 2 lattice gives 4 vertices and 2 triangles.
  SetGeometry(TBackgroundGeometry{});
}

bool TBackgroundTesselator::SetGeometry(const TBackgroundGeometry& NewGeometry) {
  const bool empty = NewGeometry.Columns < 2 || NewGeometry.Rows < 2;
  if (!empty && int64_t(NewGeometry.Columns) * NewGeometry.Rows > kMaxVertices) return false;
  Geometry_ = NewGeometry;
  // Guards the division in the UV formula.
  if (Geometry_.Zoom == 0) Geometry_.Zoom = 1;
  const int32_t c = empty ? 0 : Geometry_.Columns, r = empty ? 0 : Geometry_.Rows;
  VertexCount = VertexRange = c * r;
  // For 3 columns and 2 rows: 6 vertices, 2 × 2 × 1 = 4 triangles and 12 indices.
  PrimitiveCount = empty ? 0 : 2 * (c - 1) * (r - 1);
  IndexCount = 3 * PrimitiveCount;
  Invalidate(true);
  return true;
}

bool TBackgroundTesselator::SameAs(const TTesselator& Other) const {
  const auto* other = dynamic_cast<const TBackgroundTesselator*>(&Other);
  return other && other->Geometry_ == Geometry_;
}

int32_t TBackgroundTesselator::FillVertices(const TRenderView& View, uint8_t* Dest) {
  if (VertexCount == 0) return 0;
  const TBackgroundGeometry& g = Geometry_;
  const float width = float(View.ViewportWidth), height = float(View.ViewportHeight);
  const float cosA = TableCos(g.Angle), sinA = TableSin(g.Angle);
  const uint32_t c = g.Color;
  for (int32_t i = 0; i < g.Rows; ++i)
    for (int32_t j = 0; j < g.Columns; ++j) {
      const int32_t vertex = j + i * g.Columns;
      // Both fractions run from 0 to 1 across the viewport. The divisors are at least 1, because a
      // non-empty lattice has 2 or more columns and rows.
      const float f = float(j) / float(g.Columns - 1), gy = float(i) / float(g.Rows - 1);
      SetVertexPosition(Dest, vertex, f * width, gy * height, 0);
      std::memcpy(Dest + size_t(vertex) * size_t(Stride) + ComponentOffsets[coPosition] + 12, &kReciprocalW,
                  sizeof kReciprocalW);
      SetVertexColor(Dest, vertex, uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
      // The texture coordinates are turned by the angle, then divided by the zoom, so a zoom of 2
      // spans only 0 to 0.5 and magnifies the texture.
      SetVertexUV(Dest, vertex, (f * cosA + gy * sinA) / g.Zoom, (gy * cosA - f * sinA) / g.Zoom);
    }
  VerticesWritten = VertexCount;
  VertexState = mesh_state::Valid;
  return VertexCount;
}

int32_t TBackgroundTesselator::FillIndices(uint16_t* Dest) {
  const TBackgroundGeometry& g = Geometry_;
  uint16_t* out = Dest;
  if (VertexCount > 0)
    for (int32_t i = 0; i + 1 < g.Rows; ++i)
      for (int32_t j = 0; j + 1 < g.Columns; ++j) {
        const int32_t top = i * g.Columns + j, bottom = (i + 1) * g.Columns + j;
        // Two triangles per cell. With 3 columns, cell (0,0) yields 0,3,1 and 3,4,1.
        for (int32_t index : {top, bottom, top + 1, bottom, bottom + 1, top + 1}) *out++ = uint16_t(index);
      }
  // The loops write 6 × (c−1) × (r−1) indices, which equals IndexCount.
  IndicesWritten = IndexCount;
  IndexState = mesh_state::Valid;
  return IndexCount;
}
