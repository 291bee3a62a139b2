// The dome lattice from the sine table, its colours, texture coordinates and indices.
#include "engine/scenery/dome_tesselator.h"

#include <cmath>
#include <numbers>

#include "math/sin_table.h"

namespace {

// 65536 is the number of distinct values a uint16_t index can take; a 255 by 255 lattice gives 256
// × 256 = 65536 vertices, the largest square lattice accepted.
constexpr int64_t kMaxVertices = 65536;  // reachable with 16-bit indices

}  // namespace

TDomeTesselator::TDomeTesselator() {
  VertexFormat = MakeVertexFormat(false, false, true, false, 1, 0);
  UpdateLayout();
}

bool TDomeTesselator::SetGeometry(const TDomeGeometry& NewGeometry) {
  const bool empty = NewGeometry.Sectors <= 0 || NewGeometry.Segments <= 0;
  // The product is taken in int64_t so that large counts cannot overflow before the test; 300
  // sectors and 300 segments give 301 × 301 = 90601 vertices, refused with Geometry_ left as it
  // was.
  if (!empty && int64_t(NewGeometry.Segments + 1) * (NewGeometry.Sectors + 1) > kMaxVertices) return false;
  Geometry_ = NewGeometry;
  // Zeroing both counts for an empty dome keeps the products below at 0 even when only one of the
  // two is zero or negative.
  const int32_t s = empty ? 0 : Geometry_.Sectors, g = empty ? 0 : Geometry_.Segments;
  // Each lattice cell is two triangles of three indices; 4 sectors and 2 segments give 5 × 3 = 15
  // vertices, 48 indices and 16 triangles.
  VertexCount = VertexRange = empty ? 0 : (g + 1) * (s + 1);
  IndexCount = 6 * g * s;
  PrimitiveCount = 2 * g * s;
  return true;
}

bool TDomeTesselator::SameAs(const TTesselator& Other) const {
  // dynamic_cast yields null for any other tesselator kind, so only a dome whose every geometry
  // field, Color and Inner included, is equal matches.
  const auto* other = dynamic_cast<const TDomeTesselator*>(&Other);
  return other && other->Geometry_ == Geometry_;
}

void TDomeTesselator::DomeUV(int32_t A, int32_t T, float& U, float& V) const {
  const TDomeGeometry& d = Geometry_;
  // polar falls from 0.5 × UVScale at ring 0 to 0 at the top ring, which lands on (0.5, 0.5); with
  // 4 segments, ring 2 and UVScale 1 it is 2 × 0.5 / 4 = 0.25.
  const float polar = float(d.Segments - A) * 0.5f / float(d.Segments) * d.UVScale;
  U = polar * TableCos(T) + 0.5f;
  V = polar * TableSin(T) + 0.5f;
}

int32_t TDomeTesselator::FillVertices(const TRenderView&, uint8_t* Dest) {
  const TDomeGeometry& d = Geometry_;
  // An empty dome writes nothing and leaves VertexState as it was.
  if (VertexCount == 0) return 0;
  const uint32_t c = d.Color;
  for (int32_t a = 0; a <= d.Segments; ++a) {
    // Elevation in 512ths of a turn: a quarter turn at the top ring.
    const int32_t e = (a * 512 / d.Segments) / 4;
    for (int32_t b = 0; b <= d.Sectors; ++b) {
      // The column b = Sectors gets t = 512, a whole turn, which is the extra column per ring
      // counted by the (s + 1) in SetGeometry.
      const int32_t t = b * 512 / d.Sectors;
      // Rows of Sectors + 1 vertices, one row per ring; FillIndices relies on this same layout.
      const int32_t vertex = b + a * (d.Sectors + 1);
      // Radius scales the horizontal part and Height the vertical part separately, so unequal
      // values give a flattened or stretched cap.
      SetVertexPosition(Dest, vertex, float(d.Radius) * TableCos(t) * TableCos(e), float(d.Height) * TableSin(e),
                        float(d.Radius) * TableSin(t) * TableCos(e));
      // The colour is split high byte first, in the order it is stored.
      SetVertexColor(Dest, vertex, uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
      float u, v;
      // Virtual, so the FX dome's turning texture is used when this runs for it.
      DomeUV(a, t, u, v);
      SetVertexUV(Dest, vertex, u, v);
    }
  }
  VerticesWritten = VertexCount;
  VertexState = mesh_state::Valid;
  return VertexCount;
}

int32_t TDomeTesselator::FillIndices(uint16_t* Dest) {
  const TDomeGeometry& d = Geometry_;
  uint16_t* out = Dest;
  if (VertexCount > 0) {
    // row is the vertex stride between one ring and the next.
    const int32_t row = d.Sectors + 1;
    for (int32_t a = 0; a < d.Segments; ++a)
      for (int32_t b = 0; b < d.Sectors; ++b) {
        // low is the cell's corner on ring a and high the same corner on ring a + 1.
        const int32_t low = a * row + b, high = (a + 1) * row + b;
        // Two triangles per cell: with 4 sectors (row 5) the first cell writes 0, 5, 1, 5, 6, 1.
        for (int32_t index : {low, high, low + 1, high, high + 1, low + 1}) *out++ = uint16_t(index);
      }
  }
  // An empty dome still reports its 0 indices and marks them valid.
  IndicesWritten = IndexCount;
  IndexState = mesh_state::Valid;
  return IndexCount;
}

// ---- TFXDomeTesselator ----

bool TFXDomeTesselator::SameAs(const TTesselator&) const { return false; }

void TFXDomeTesselator::DomeUV(int32_t A, int32_t T, float& U, float& V) const {
  const TDomeGeometry& d = Geometry();
  // Time in steps of ten degrees, converted to radians; Time 3 gives 30 degrees.
  const float alpha = float(Time) * 10.0f / 180 * std::numbers::pi_v<float>;
  const float polar = float(d.Segments - A) * 0.5f / float(d.Segments) * d.UVScale;
  // U is scaled by sin(alpha) and V by cos(alpha); at 30 degrees the factors are 0.5 and about
  // 0.866.
  U = std::sin(alpha) * polar * TableCos(T) + 0.5f;
  V = std::cos(alpha) * polar * TableSin(T) + 0.5f;
}
