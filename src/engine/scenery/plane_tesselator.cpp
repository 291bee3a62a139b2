// The plane's four corners and their texture coordinates.
#include "engine/scenery/plane_tesselator.h"

TPlaneTesselator::TPlaneTesselator() {
  VertexFormat = MakeVertexFormat(false, false, true, false, 1, 0);
  UpdateLayout();
  // A strip of 4 vertices gives 2 triangles without an index buffer.
  PrimitiveType = PrimitiveTypes[primitive_kind::TriangleStrip];
  VertexCount = VertexRange = 4;
  PrimitiveCount = 2;
  IndexCount = 0;
  SetGeometry(TPlaneGeometry{});
}

void TPlaneTesselator::SetGeometry(const TPlaneGeometry& NewGeometry) {
  Geometry_ = NewGeometry;
  UStep = TextureStep(Geometry_.RepeatsInWidth, Geometry_.Width);
  VStep = TextureStep(Geometry_.RepeatsInHeight, Geometry_.Height);
  // The offsets restart at the texture's centre, and the speeds come from the geometry.
  Scroll = {0.5f, 0.5f, Geometry_.USpeed, Geometry_.VSpeed};
  VertexState = mesh_state::Refill;
}

bool TPlaneTesselator::SameAs(const TTesselator& Other) const {
  const auto* other = dynamic_cast<const TPlaneTesselator*>(&Other);
  // Equal rectangles match only while neither texture moves.
  return other && !Scroll.Moving() && !other->Scroll.Moving() && other->Geometry_ == Geometry_;
}

int32_t TPlaneTesselator::FillVertices(const TRenderView&, uint8_t* Dest) {
  const float w = Geometry_.Width, h = Geometry_.Height;
  // du is Width × Repeats / (2 × Width) = Repeats / 2; with RepeatsInWidth 4, U spans u - 2 to u +
  // 2, four repeats.
  const float du = w * UStep, dv = h * VStep;
  const float u = Scroll.UOffset, v = Scroll.VOffset;
  // The order top-left, top-right, bottom-left, bottom-right lets the strip's triangles 0-1-2 and
  // 1-2-3 cover the rectangle.
  const float corners[4][4] = {{-w, h, u - du, v + dv}, {w, h, u + du, v + dv}, {-w, -h, u - du, v - dv},
                               {w, -h, u + du, v - dv}};
  const uint32_t c = Geometry_.Color;
  for (int32_t i = 0; i < 4; ++i) {
    // The second value of each corner goes to Z, with Y at 0.
    SetVertexPosition(Dest, i, corners[i][0], 0, corners[i][1]);
    SetVertexColor(Dest, i, uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
    SetVertexUV(Dest, i, corners[i][2], corners[i][3]);
  }
  VerticesWritten = 4;
  VertexState = mesh_state::Valid;
  return 4;
}
