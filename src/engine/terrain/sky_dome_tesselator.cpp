// The sky dome's rings, its colour sampling and its index list.
#include "engine/terrain/sky_dome_tesselator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kDefaultTableSide = 32;
// Keeps the vertex count within reach of 16-bit indices.
constexpr int32_t kMaxVertices = 65536;

// A clear sky: deep blue overhead fading to a pale haze at the horizon.
std::vector<uint32_t> DefaultSky() {
  // Each cell's distance from the table's centre is doubled so the rim circle gives 1, then
  // clamped. Squaring t keeps the top colour longer: at t = 0 a cell gets R 40, G 90, B 200, at t
  // = 1 it gets 200, 220, 240, always with full alpha.
  std::vector<uint32_t> colors(kDefaultTableSide * kDefaultTableSide);
  for (int32_t y = 0; y < kDefaultTableSide; ++y)
    for (int32_t x = 0; x < kDefaultTableSide; ++x) {
      const float dx = (x + 0.5f) / kDefaultTableSide - 0.5f, dy = (y + 0.5f) / kDefaultTableSide - 0.5f;
      const float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 2);
      auto mix = [t](float top, float rim) { return uint32_t(top + (rim - top) * t * t); };
      colors[size_t(x + y * kDefaultTableSide)] = 0xFF000000u | mix(40, 200) << 16 | mix(90, 220) << 8 | mix(200, 240);
    }
  return colors;
}

// This is a modulo that stays non-negative: Wrap(-1, 32) is 31 and Wrap(32, 32) is 0.
int32_t Wrap(int32_t I, int32_t Size) { return ((I % Size) + Size) % Size; }

}  // namespace

// DefaultColors_ is filled in the initialiser list before the body runs, so SetColorTable(nullptr,
// ...) can point ColorTable at it. UpdateLayout follows the format so the stride and offsets match
// it.
TSkyDomeTesselator::TSkyDomeTesselator() : DefaultColors_(DefaultSky()) {
  VertexFormat = MakeVertexFormat(false, false, true, false, 1, 0);
  UpdateLayout();
  SetColorTable(nullptr, 0, 0);
}

void TSkyDomeTesselator::SetColorTable(const uint32_t* Colors, int32_t ColorsWidth, int32_t ColorsHeight) {
  // Any null table or non-positive size falls back to the dome's own default table.
  if (Colors && ColorsWidth > 0 && ColorsHeight > 0) {
    ColorTable = Colors;
    ColorTableWidth = ColorsWidth;
    ColorTableHeight = ColorsHeight;
  } else {
    ColorTable = DefaultColors_.data();
    ColorTableWidth = ColorTableHeight = kDefaultTableSide;
  }
}

void TSkyDomeTesselator::Setup(int32_t NewSectors, int32_t NewSegments, float NewRadius, float NewHeight,
                               float NewTexScale, bool NewClampTexture, bool NewInnerSurface, bool NewVertical) {
  // The ring count is kept within 1 to 32768, and the sector count is kept so that rings times
  // (Sectors + 1) stays at most 65536. For example, 32 rings allow up to 2047 sectors; with 16
  // sectors that gives 544 vertices, 2976 indices and 992 triangles.
  const int32_t rings = std::clamp(NewSegments, 1, kMaxVertices / 2);
  Sectors = std::clamp(NewSectors, 1, kMaxVertices / rings - 1);
  Segments = rings - 1;
  Radius = NewRadius;
  Height = NewHeight;
  TexScale = NewTexScale;
  ClampTexture = NewClampTexture;
  InnerSurface = NewInnerSurface;
  Vertical = NewVertical;
  VertexCount = rings * (Sectors + 1);
  IndexCount = Sectors * Segments * 6;
  PrimitiveCount = Sectors * Segments * 2;
  VertexRange = VertexCount;
  Invalidate(true);
}

uint32_t TSkyDomeTesselator::SampleColor(float U, float V) const {
  // U and V from 0 to 1 span the cells 0 to Width - 1 and 0 to Height - 1, and neighbours wrap, so
  // samples past an edge wrap to the other side. For example, U = 0.5 on a 32-wide table gives x =
  // 15.5, which is the mean of cells 15 and 16.
  const float x = U * float(ColorTableWidth - 1), y = V * float(ColorTableHeight - 1);
  const float x0 = std::floor(x), y0 = std::floor(y);
  const float fx = x - x0, fy = y - y0;
  const int32_t left = Wrap(int32_t(x0), ColorTableWidth), right = Wrap(int32_t(x0) + 1, ColorTableWidth);
  const int32_t top = Wrap(int32_t(y0), ColorTableHeight), bottom = Wrap(int32_t(y0) + 1, ColorTableHeight);
  auto at = [&](int32_t cx, int32_t cy) { return ColorTable[size_t(cx) + size_t(cy) * size_t(ColorTableWidth)]; };
  const uint32_t c00 = at(left, top), c10 = at(right, top), c01 = at(left, bottom), c11 = at(right, bottom);
  uint32_t color = 0;
  // Each 8-bit channel is blended on its own, first along x and then along y, then rounded with
  // +0.5 and clamped.
  for (int shift = 0; shift < 32; shift += 8) {
    auto channel = [shift](uint32_t c) { return float(c >> shift & 0xFF); };
    const float upper = channel(c00) + (channel(c10) - channel(c00)) * fx;
    const float lower = channel(c01) + (channel(c11) - channel(c01)) * fx;
    color |= uint32_t(std::clamp(upper + (lower - upper) * fy + 0.5f, 0.0f, 255.0f)) << shift;
  }
  return color;
}

int32_t TSkyDomeTesselator::FillVertices(const TRenderView&, uint8_t* Dest) {
  const int32_t last = Segments;
  // A single ring (Segments 0) writes nothing, returns 0 and leaves the vertex state unchanged.
  if (last == 0) return 0;
  bool clamped = false;
  // Rings run from the top (n = last: phi = pi/2, radius 0, height Height) down to the rim (n = 0:
  // full Radius, height 0). polar grows from 0 at the top to 0.5 at the rim, which matches the
  // table's polar layout.
  for (int32_t n = last; n >= 0; --n) {
    const float ring = float(n) / float(last);
    const float phi = ring * std::numbers::pi_v<float> / 2;
    const float r = Radius * std::cos(phi), h = float(n) * Height / float(last);
    const float polar = float(last - n) * 0.5f / float(last);
    // Each ring has Sectors + 1 vertices: k = 0 and k = Sectors fall on the same point, so the
    // seam gets its own texture coordinates.
    for (int32_t k = 0; k <= Sectors; ++k) {
      const float theta = 2 * std::numbers::pi_v<float> * float(k) / float(Sectors);
      const float cosTheta = std::cos(theta), sinTheta = std::sin(theta);
      // Mirroring z reverses the direction sectors run around each ring, which flips the facing of
      // every triangle.
      const float z = InnerSurface ? -sinTheta * r : sinTheta * r;
      const int32_t vertex = k + n * (Sectors + 1);
      if (Vertical)
        SetVertexPosition(Dest, vertex, cosTheta * r, h, z);
      else
        SetVertexPosition(Dest, vertex, h, -cosTheta * r, z);
      const float u = cosTheta * polar + 0.5f, v = sinTheta * polar + 0.5f;
      const uint32_t color = SampleColor(u, v);
      // The channels are passed from the top byte down: A, R, G, B.
      SetVertexColor(Dest, vertex, uint8_t(color >> 24), uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color));
      if (clamped)
        SetVertexUV(Dest, vertex, cosTheta * 0.5f + 0.5f, sinTheta * 0.5f + 0.5f);
      else
        SetVertexUV(Dest, vertex, (u - 0.5f) * TexScale + 0.5f, (v - 0.5f) * TexScale + 0.5f);
    }
    // Clamping starts after the ring that crosses the threshold has been written. For example,
    // with TexScale 2 and last 31, ring 23 gives 2 * 8 / 31 ≈ 0.52, so rings 22 down to 0 get
    // unit-circle coordinates.
    if (ClampTexture && TexScale * float(last - n) / float(last) > 0.5f) clamped = true;
  }
  VerticesWritten = VertexCount;
  VertexState = mesh_state::Valid;
  return VertexCount;
}

int32_t TSkyDomeTesselator::FillIndices(uint16_t* Dest) {
  const int32_t stride = Sectors + 1;
  uint16_t* out = Dest;
  for (int32_t i = 0; i < Segments; ++i)
    for (int32_t j = 0; j < Sectors; ++j) {
      // Rings i and i + 1 are neighbours in vertex order. Each quad becomes the triangles (a, b,
      // a+1) and (b, b+1, a+1); for example, with 16 sectors the first quad gives 0, 17, 1, 17,
      // 18, 1.
      const int32_t a = i * stride + j, b = (i + 1) * stride + j;
      // j + 1 reaches the duplicate seam vertex, so no wrap is needed. The casts fit because Setup
      // keeps the vertex count at most 65536.
      for (int32_t index : {a, b, a + 1, b, b + 1, a + 1}) *out++ = uint16_t(index);
    }
  IndicesWritten = IndexCount;
  IndexState = mesh_state::Valid;
  return IndexCount;
}
