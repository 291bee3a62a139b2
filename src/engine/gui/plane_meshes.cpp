// Polylines and quads in screen pixels.
#include "engine/gui/plane_meshes.h"

#include <algorithm>
#include <cstring>

#include "basics/assertion.h"

namespace {

// Every 2D vertex gets this fixed depth and reciprocal W.
constexpr float kPlaneZ = 0.1f;
constexpr float kPlaneRHW = 10.0f;

}  // namespace

TPlaneMesh::TPlaneMesh() {
  VertexFormat = kPlaneVertexFormat;
  UpdateLayout();
  PrimitiveType = PrimitiveTypes[primitive_kind::TriangleStrip];
}

void TPlaneMesh::WritePlaneVertex(uint8_t* Dest, int32_t Index, float X, float Y, uint32_t Color, float U,
                                  float V) const {
  SetVertexPosition(Dest, Index, X, Y, kPlaneZ);
  // RHW is stored as the float directly after the three position floats (12 bytes) of vertex
  // Index, at Index × Stride.
  std::memcpy(Dest + size_t(Index) * size_t(Stride) + ComponentOffsets[coPosition] + 12, &kPlaneRHW, 4);
  // Splits Color into A, R, G, B bytes, from the top byte down.
  SetVertexColor(Dest, Index, uint8_t(Color >> 24), uint8_t(Color >> 16), uint8_t(Color >> 8), uint8_t(Color));
  SetVertexUV(Dest, Index, U, V);
}

void TPlaneMesh::MarkRefill() {
  // A pending Rebuild is never reduced to a Refill; Drawn is cleared in either case.
  if (VertexState != mesh_state::Rebuild) VertexState = mesh_state::Refill;
  Drawn = false;
}

void TPlaneMesh::MarkVertexCount(int32_t Count) {
  VertexCount = VertexRange = Count;
  // The same count as the last fill allows an in-place refill. Any other count calls
  // Invalidate(true) for a new layout.
  if (Count == VerticesWritten)
    MarkRefill();
  else
    Invalidate(true);
}

// Records the count written, which MarkVertexCount compares against on the next change.
int32_t TPlaneMesh::Filled(int32_t Count) {
  VerticesWritten = Count;
  VertexState = IndexState = mesh_state::Valid;
  return Count;
}

// ---- Polyline ----

TLineMesh::TLineMesh() { PrimitiveType = PrimitiveTypes[primitive_kind::LineStrip]; }

void TLineMesh::AddPoint(uint32_t Color, float X, float Y) {
  // The vector only grows. After ClearPoints, the old slots beyond PointCount are overwritten in
  // place.
  if (PointCount == int32_t(Points.size())) Points.emplace_back();
  Points[size_t(PointCount++)] = {X, Y, Color};
  UpdateCounts();
}

void TLineMesh::ClearPoints() {
  PointCount = 0;
  UpdateCounts();
}

void TLineMesh::SetPoints(const TPlanePoint* Source, int32_t Count) {
  // Comparing X, Y and Color point by point lets a carrier that gets the same polyline every frame
  // skip the refill.
  const bool same = Count == PointCount && std::equal(Source, Source + Count, Points.begin(), [](const auto& a, const auto& b) {
                      return a.X == b.X && a.Y == b.Y && a.Color == b.Color;
                    });
  if (same) return;
  Points.assign(Source, Source + Count);
  PointCount = Count;
  UpdateCounts();
}

void TLineMesh::UpdateCounts() {
  // For example, 5 points give 4 line segments and 5 vertices. One point or none draws nothing.
  PrimitiveCount = PointCount >= 2 ? PointCount - 1 : 0;
  MarkVertexCount(PointCount >= 2 ? PointCount : 0);
}

int32_t TLineMesh::FillVertices(const TRenderView&, uint8_t* Dest) {
  if (PointCount < 2) return Filled(0);
  for (int32_t i = 0; i < PointCount; ++i) {
    const TPlanePoint& p = Points[size_t(i)];
    WritePlaneVertex(Dest, i, p.X, p.Y, p.Color, 0, 0);
  }
  return Filled(PointCount);
}

// ---- Quad ----

TTetragonMesh::TTetragonMesh() {
  // The quad is always 4 vertices forming 2 strip triangles in one batch.
  VertexCount = VertexRange = 4;
  PrimitiveCount = 2;
  BatchCount = 1;
}

void TTetragonMesh::SetRect(uint32_t Color, float X1, float Y1, float X2, float Y2) {
  const float xs[4] = {X1, X2, X1, X2}, ys[4] = {Y1, Y1, Y2, Y2};
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    TTetragonCorner& c = Corners[i];
    // The corners are always written, but a refill is marked only when some corner actually
    // changed.
    changed = changed || c.X != xs[i] || c.Y != ys[i] || c.Color != Color;
    c.X = xs[i];
    c.Y = ys[i];
    c.Color = Color;
  }
  if (changed) MarkRefill();
}

void TTetragonMesh::SetUVRect(float U1, float V1, float U2, float V2) {
  const float us[4] = {U1, U2, U1, U2}, vs[4] = {V1, V1, V2, V2};
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    changed = changed || Corners[i].U != us[i] || Corners[i].V != vs[i];
    Corners[i].U = us[i];
    Corners[i].V = vs[i];
  }
  if (changed) MarkRefill();
}

void TTetragonMesh::SetPoints(const TTetragonCorner* Source, int32_t LastIndex) {
  RC_ASSERT(LastIndex == 3, "TTetragonMesh.SetPoints: Invalid data length");
  // Copies all four corners whatever LastIndex is; LastIndex is checked only by the assertion.
  std::memcpy(Corners, Source, sizeof Corners);
  MarkRefill();
}

int32_t TTetragonMesh::FillVertices(const TRenderView&, uint8_t* Dest) {
  for (int32_t i = 0; i < 4; ++i) {
    const TTetragonCorner& c = Corners[i];
    WritePlaneVertex(Dest, i, c.X, c.Y, c.Color, c.U, c.V);
  }
  return Filled(4);
}
