// The grid's fan: its centre, its rim and their texture coordinates.
#include "engine/scenery/grid_tesselator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// 65536 is the number of distinct values a uint16_t index can take.
constexpr int64_t kMaxVertices = 65536;  // reachable with 16-bit indices

}  // namespace

TGridTesselator::TGridTesselator() {
  VertexFormat = MakeVertexFormat(false, false, true, false, 1, 0);
  UpdateLayout();
  // A fan needs no index buffer, hence IndexCount 0.
  PrimitiveType = PrimitiveTypes[primitive_kind::TriangleFan];
  IndexCount = 0;
  // The default shape has 1000 sectors, so it starts with 1002 vertices.
  SetGeometry(TGridGeometry{});
}

bool TGridTesselator::SetGeometry(const TGridGeometry& NewGeometry) {
  // Negative sector counts are treated as 0.
  const int32_t sectors = std::max(NewGeometry.Sectors, 0);
  // In int64_t so that a count near the int32_t limit cannot overflow; 65534 sectors give 65536
  // vertices and are accepted, while 65535 are refused.
  if (sectors + int64_t(2) > kMaxVertices) return false;
  Geometry_ = NewGeometry;
  Geometry_.Sectors = sectors;
  // The centre plus Sectors + 1 rim vertices, the last at the first one's angle to close the fan;
  // 1000 sectors give 1002.
  VertexCount = VertexRange = sectors > 0 ? sectors + 2 : 0;
  PrimitiveCount = sectors;
  UStep = TextureStep(Geometry_.RepeatsInWidth, Geometry_.Radius);
  VStep = TextureStep(Geometry_.RepeatsInHeight, Geometry_.Radius);
  // The offsets restart at 0, and the speeds come from the geometry.
  Scroll = {0, 0, Geometry_.USpeed, Geometry_.VSpeed};
  VertexState = mesh_state::Rebuild;
  return true;
}

bool TGridTesselator::SameAs(const TTesselator& Other) const {
  // Cloud layers scroll with the wind: each keeps its own offsets.
  const auto* other = dynamic_cast<const TGridTesselator*>(&Other);
  // Equal fans match only while neither texture moves.
  return other && !Scroll.Moving() && !other->Scroll.Moving() && other->Geometry_ == Geometry_;
}

int32_t TGridTesselator::FillVertices(const TRenderView&, uint8_t* Dest) {
  const TGridGeometry& g = Geometry_;
  if (VertexCount == 0) return 0;
  const auto color = [&](int32_t vertex, uint32_t c) {
    SetVertexColor(Dest, vertex, uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
  };
  // The centre's texture coordinate is the scroll offset moved to the texture's middle.
  const float u = Scroll.UOffset + 0.5f, v = Scroll.VOffset + 0.5f;
  SetVertexPosition(Dest, 0, 0, 0, 0);
  color(0, g.CenterColor);
  SetVertexUV(Dest, 0, u, v);
  for (int32_t k = 0; k <= g.Sectors; ++k) {
    // k = Sectors gives a whole turn, closing the fan on the first rim point.
    const float theta = float(k) * 2 * std::numbers::pi_v<float> / float(g.Sectors);
    const float c = std::cos(theta), s = std::sin(theta);
    SetVertexPosition(Dest, k + 1, c * g.Radius, 0, s * g.Radius);
    color(k + 1, g.SideColor);
    // The rim spans ±0.5 × repeats around the centre; with RepeatsInWidth 2, U goes from u - 1 to
    // u + 1.
    SetVertexUV(Dest, k + 1, c * 0.5f * g.RepeatsInWidth + u, s * 0.5f * g.RepeatsInHeight + v);
  }
  VerticesWritten = VertexCount;
  VertexState = mesh_state::Valid;
  return VertexCount;
}
