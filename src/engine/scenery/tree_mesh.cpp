// The tree generators' rings, weights, texture coordinates and index lists.
#include "engine/scenery/tree_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kLevelTwist = 35.0f / 180 * std::numbers::pi_v<float>;  // each crown level turns on by this
constexpr int64_t kMaxVertices = 65536;  // reachable with 16-bit indices
constexpr int32_t kMinSmooth = 3;

}  // namespace

// Installs the default shape at once; the defaults need 96 vertices, so this SetGeometry call is
// never refused.
TWholeTreeMesh::TWholeTreeMesh() {
  VertexFormat = MakeVertexFormat(false, true, false, false, 1, 1);
  UpdateLayout();
  SetGeometry(TTreeGeometry{});
}

bool TWholeTreeMesh::SetGeometry(const TTreeGeometry& NewGeometry) {
  TTreeGeometry g = NewGeometry;
  g.Smooth = std::max(g.Smooth, kMinSmooth);
  g.Levels = std::max(g.Levels, 0);
  // The vertex count is worked out in 64 bits so that a huge Smooth or Levels cannot overflow
  // before the comparison. For example, Smooth 8 with a stem and 5 levels gives 2·8·6 = 96
  // vertices. A refusal returns here, before Geometry_ and the counts change.
  if (int64_t(2) * g.Smooth * ((g.Stem ? 1 : 0) + int64_t(g.Levels)) > kMaxVertices) return false;
  Geometry_ = g;

  // The loop adds one stride per level, and the stride shrinks by HeightFactor each time. With the
  // defaults, 200 + 300 + 270 + 243 + 218.7 + 196.83 gives about 1428.5, which beats the stem's
  // 1000.
  float crownTop = g.CrownStart, stride = g.LevelStride;
  for (int32_t k = 0; k < g.Levels; ++k) {
    crownTop += stride;
    stride *= g.HeightFactor;
  }
  TotalHeight_ = std::max(crownTop, g.StemHeight);

  // Each ring pair holds 2·Smooth vertices and Smooth quads, so it needs 2·Smooth triangles and
  // 6·Smooth indices. The defaults give 96 vertices, 96 triangles and 288 indices.
  VertexCount = VertexRange = 2 * g.Smooth * PairCount();
  IndexCount = 6 * g.Smooth * PairCount();
  PrimitiveCount = 2 * g.Smooth * PairCount();
  VertexState = IndexState = mesh_state::Rebuild;
  return true;
}

// Y = 0 gives 1 and Y = TotalHeight gives 0. With the defaults, the stem top at 1000 gets 1 −
// 1000/1428.5 ≈ 0.30.
float TWholeTreeMesh::WeightAt(float Y) const {
  // A tree without height does not sway.
  return TotalHeight_ > 0 ? 1 - Y / TotalHeight_ : 1;
}

// The dynamic_cast means a tesselator that is not a tree mesh never matches; tree meshes match
// when their whole shape is equal.
bool TWholeTreeMesh::SameAs(const TTesselator& Other) const {
  const auto* other = dynamic_cast<const TWholeTreeMesh*>(&Other);
  return other && other->Geometry_ == Geometry_;
}

void TWholeTreeMesh::CalcBounds(TVector3& Min, TVector3& Max) const {
  const TTreeGeometry& g = Geometry_;
  Min = {-g.OuterRadius, 0, -g.OuterRadius};
  Max = {g.OuterRadius, float(g.Levels - 1) * g.LevelStride + g.LevelHeight, g.OuterRadius};
}

int32_t TWholeTreeMesh::FillVertices(const TRenderView&, uint8_t* Dest) {
  const TTreeGeometry& g = Geometry_;
  const int32_t s = g.Smooth;
  int32_t vertex = 0;
  if (g.Stem) {
    // Stem V is centred on 1. U repeats every four vertices around the ring; with the defaults it
    // runs 0.75, 1, 1.25, 1.
    const float stemV[2] = {1 - g.StemVHeight, 1 + g.StemVHeight};
    const float radius[2] = {g.StemBottomRadius, g.StemTopRadius};
    const float y[2] = {0, g.StemHeight};
    for (int32_t ring = 0; ring < 2; ++ring)
      for (int32_t j = 0; j < s; ++j, ++vertex) {
        const float theta = float(j) * kTwoPi / float(s);
        const float c = std::cos(theta), sn = std::sin(theta);
        const float u = j % 4 == 0 ? 1 - g.StemUHeight : j % 4 == 2 ? 1 + g.StemUHeight : 1;
        SetVertexPosition(Dest, vertex, c * radius[ring], y[ring], -sn * radius[ring]);
        SetVertexWeight(Dest, vertex, ring == 0 ? 0 : WeightAt(g.StemHeight));
        SetVertexNormal(Dest, vertex, c, 0, -sn);
        SetVertexUV(Dest, vertex, u, stemV[ring]);
      }
  }
  float y = g.CrownStart, inner = g.InnerRadius, outer = g.OuterRadius, height = g.LevelHeight,
        stride = g.LevelStride;
  for (int32_t k = 0; k < g.Levels; ++k) {
    const float larger = std::max(inner, outer);
    // This is the ratio of the smaller radius to the larger, or 0 when both are zero. The defaults
    // of 400 and 800 give 0.5.
    const float q = larger != 0 ? std::min(inner, outer) / larger : 0;
    // The lower ring has the outer radius, the upper one the inner radius.
    const float ringY[2] = {y, y + height};
    const float ringRadius[2] = {outer, inner};
    for (int32_t ring = 0; ring < 2; ++ring) {
      const float r = ringRadius[ring];
      // The smaller ring's coordinates draw in towards the disc's centre.
      const float uvScale = r == std::min(inner, outer) ? q : 1;
      for (int32_t j = 0; j < s; ++j, ++vertex) {
        const float theta = float(j) * kTwoPi / float(s);
        // The position is turned by 35° per level, but the UV uses the untwisted theta, so each
        // level's texture lies the same way.
        const float phi = theta + kLevelTwist * float(k);
        const float c = std::cos(phi), sn = std::sin(phi);
        SetVertexPosition(Dest, vertex, c * r, ringY[ring], -sn * r);
        SetVertexWeight(Dest, vertex, WeightAt(ringY[ring]));
        // A ring shrunk to almost no radius gets an upward normal, since it has no side to face.
        if (r < 0.001f)
          SetVertexNormal(Dest, vertex, 0, 1, 0);
        else
          SetVertexNormal(Dest, vertex, c, 0, -sn);
        const float b = std::cos(theta) * g.CrownUVRadius, d = std::sin(theta) * g.CrownUVRadius;
        // The UVs lie on a circle of radius CrownUVRadius/2 around (0.5, 0.5), with V running
        // opposite to sin.
        SetVertexUV(Dest, vertex, 0.5f + uvScale * b * 0.5f, 0.5f - uvScale * d * 0.5f);
      }
    }
    // After level 0 with the defaults, the next level starts at 500 with radii 320 and 720, height
    // 180 and stride 270.
    y += stride;
    inner -= g.InnerRadiusStep;
    outer -= g.OuterRadiusStep;
    height *= g.HeightFactor;
    stride *= g.HeightFactor;
  }
  VerticesWritten = VertexCount;
  VertexState = mesh_state::Valid;
  return VertexCount;
}

int32_t TWholeTreeMesh::FillIndices(uint16_t* Dest) {
  const int32_t s = Geometry_.Smooth;
  uint16_t* out = Dest;
  for (int32_t i = 0; i < PairCount(); ++i)
    for (int32_t j = 0; j < s; ++j) {
      // The last vertex of a ring wraps to the first. For s = 8 and i = 0, j = 7 gives the indices
      // 7, 0, 15, 0, 8, 15.
      const int32_t next = j + 1 == s ? 0 : j + 1;
      // The ring pairs are laid out in the order FillVertices writes them: the stem first, then
      // each level, lower ring before upper.
      const int32_t lower = 2 * i * s, upper = (2 * i + 1) * s;
      for (int32_t index : {lower + j, lower + next, upper + j, lower + next, upper + next, upper + j})
        *out++ = uint16_t(index);
    }
  IndicesWritten = IndexCount;
  IndexState = mesh_state::Valid;
  return IndexCount;
}

// ---- TColoredTreeMesh ----

TColoredTreeMesh::TColoredTreeMesh() {
  // This is the same format as the plain tree's except for the third flag, which this class needs
  // for its colour writes.
  VertexFormat = MakeVertexFormat(false, true, true, false, 1, 1);
  UpdateLayout();
}

bool TColoredTreeMesh::SameAs(const TTesselator& Other) const {
  const auto* other = dynamic_cast<const TColoredTreeMesh*>(&Other);
  return other && TWholeTreeMesh::SameAs(Other) && other->StemColour == StemColour &&
         other->CrownColour == CrownColour;
}

int32_t TColoredTreeMesh::FillVertices(const TRenderView& View, uint8_t* Dest) {
  // The base fills positions, weights, normals and UVs first; only the colours are written after.
  const int32_t written = TWholeTreeMesh::FillVertices(View, Dest);
  const int32_t stemVertices = StemVertexCount();
  for (int32_t i = 0; i < written; ++i) {
    // The first StemVertexCount vertices are the stem's (16 with the defaults). Without a stem,
    // every vertex takes CrownColour.
    const uint32_t c = i < stemVertices ? StemColour : CrownColour;
    // The top byte is passed first, then the low byte, then the second and third bytes.
    SetVertexColor(Dest, i, uint8_t(c >> 24), uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
  }
  return written;
}
