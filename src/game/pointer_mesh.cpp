// The pointer's rings, facet normals, weights and index list.
#include "game/pointer_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kMinSides = 3;
constexpr int32_t kMaxSides = 1024;
constexpr int32_t kMaxVertices = 65536;  // reachable with 16-bit indices
constexpr int32_t kHeadRings = 4;        // shoulder start, shoulder end, head end, tip

// Unit length; Fallback where V has none.
TVector3 NormalOr(const TVector3& V, const TVector3& Fallback) {
  const float length = std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z);
  if (!(length > 1e-6f) || !std::isfinite(length)) return Fallback;
  return {V.X / length, V.Y / length, V.Z / length};
}

}  // namespace

TPointerMesh::TPointerMesh() {
  VertexFormat = MakeVertexFormat(false, true, false, false, 1, 1);
  UpdateLayout();
  // Counts are set for the default shape before any properties arrive.
  Setup(TPointerGeometry{});
}

void TPointerMesh::Setup(const TPointerGeometry& NewGeometry) {
  TPointerGeometry g = NewGeometry;
  g.Sides = std::clamp(g.Sides, kMinSides, kMaxSides);
  // Example: with 4 sides, Segments is kept at or below 65536 / 8 − 5 = 8187, giving 8192 rings of
  // 8 vertices, 65536 in all, so every index fits in 16 bits.
  g.Segments = std::clamp(g.Segments, 0, kMaxVertices / (2 * g.Sides) - (kHeadRings + 1));
  Geometry_ = g;
  TotalLength_ = g.MainLength + g.ArrowStride + g.ArrowLength;
  // Each facet has its own two vertices on every ring, so facets carry separate flat normals; the
  // default shape has 6 rings, 48 vertices, 40 triangles and 120 indices.
  VertexCount = VertexRange = g.Sides * 2 * RingCount();
  PrimitiveCount = g.Sides * 2 * (RingCount() - 1);
  IndexCount = 3 * PrimitiveCount;
  VertexState = IndexState = mesh_state::Rebuild;
}

bool TPointerMesh::SameAs(const TTesselator& Other) const {
  const auto* other = dynamic_cast<const TPointerMesh*>(&Other);
  // Another tesselator type fails the cast and never compares equal.
  return other && other->Geometry_ == Geometry_;
}

void TPointerMesh::CalcBounds(TVector3& Min, TVector3& Max) const {
  const TPointerGeometry& g = Geometry_;
  Min = {0, -g.BigRadius, -g.BigRadius};
  Max = {g.MainLength + g.ArrowStride + g.ArrowLength, g.BigRadius, g.BigRadius};
}

int32_t TPointerMesh::FillVertices(const TRenderView&, uint8_t* Dest) {
  const TPointerGeometry& g = Geometry_;
  const int32_t sides = g.Sides;
  // Distance along the arrow and radius of the rings after the shaft's.
  const float shoulder = g.MainLength + g.SmoothStride;
  const float headStart = shoulder + g.ArrowAttack;
  const float headEnd = headStart + g.ArrowStride;
  const float headS[kHeadRings] = {shoulder, headStart, headEnd, headEnd + g.ArrowLength};
  const float headR[kHeadRings] = {g.Radius, g.BigRadius, g.BigRadius, 0};

  // Rings 0 .. Segments space the shaft evenly from 0 to MainLength at Radius; the last four take
  // headS and headR. The default shape gives s = 0, 500, 500, 530, 530, 630 with radii 50, 50, 50,
  // 100, 100, 0.
  for (int32_t q = 0; q < RingCount(); ++q) {
    const int32_t stage = std::max(0, q - g.Segments);
    float s, r;
    if (stage == 0) {
      s = g.Segments > 0 ? float(q) * g.MainLength / float(g.Segments) : 0;
      r = g.Radius;
    } else {
      s = headS[stage - 1];
      r = headR[stage - 1];
    }
    // A shape of no length does not swing.
    const float weight = TotalLength_ != 0 ? 1 - s / TotalLength_ : 1;
    // The shoulder's facets slope with the head's stride, the others with its length.
    const bool shoulderStage = stage == 1 || stage == 2;
    const float along = shoulderStage ? g.Radius - g.BigRadius : g.BigRadius;
    // Default head: along 100 and slope 100 give a normal halfway between +X and the outward
    // direction; where both are zero, NormalOr falls back to the bare outward direction.
    const float slope = shoulderStage ? g.ArrowStride : g.ArrowLength;
    for (int32_t facet = 0; facet < sides; ++facet) {
      // phi is the middle of the facet, whose two edges sit at theta = 2π·facet/sides and
      // 2π·(facet+1)/sides past StartAngle; with 4 sides and 45°, facet 0 spans 45° to 135° and
      // faces 90°.
      const float phi = (float(facet) + 0.5f) * 2 * kPi / float(sides) + g.StartAngle;
      const TVector3 normal = NormalOr({along, std::cos(phi) * slope, -std::sin(phi) * slope},
                                       {0, std::cos(phi), -std::sin(phi)});
      // u alternates between 0 and UScale from facet to facet; v falls with distance along the
      // arrow.
      const float u = float(facet % 2) * g.UScale;
      const float v = 1 - s * g.VScale;
      for (int32_t edge = 0; edge < 2; ++edge) {
        // Ring q's vertices start at 2·sides·q, two per facet.
        const int32_t vertex = 2 * (facet + sides * q) + edge;
        const float theta = float(2 * facet + 2 * edge) * kPi / float(sides) + g.StartAngle;
        SetVertexPosition(Dest, vertex, s, r * std::cos(theta), -r * std::sin(theta));
        SetVertexNormal(Dest, vertex, normal.X, normal.Y, normal.Z);
        SetVertexWeight(Dest, vertex, weight);
        SetVertexUV(Dest, vertex, u, v);
      }
    }
  }
  VerticesWritten = VertexCount;
  VertexState = mesh_state::Valid;
  return VertexCount;
}

int32_t TPointerMesh::FillIndices(uint16_t* Dest) {
  const int32_t sides = Geometry_.Sides;
  uint16_t* out = Dest;
  for (int32_t ring = 0; ring + 1 < RingCount(); ++ring)
    for (int32_t facet = 0; facet < sides; ++facet) {
      const auto a = uint16_t(2 * (facet + ring * sides));
      const auto b = uint16_t(2 * (facet + (ring + 1) * sides));
      // Two triangles per facet join its edge pair on this ring (a, a+1) to the same facet's pair
      // on the next ring (b, b+1).
      for (const uint16_t index : {a, uint16_t(a + 1), b, uint16_t(a + 1), uint16_t(b + 1), b}) *out++ = index;
    }
  IndicesWritten = int32_t(out - Dest);
  IndexState = mesh_state::Valid;
  return IndicesWritten;
}
