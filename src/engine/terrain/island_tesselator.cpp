// The island mesh: vertices from the map's cell heights and visible colours.
#include "engine/terrain/island_tesselator.h"

#include <algorithm>

#include "basics/assertion.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/map_word.h"

TIslandTesselator::TIslandTesselator() {
  VertexFormat = MakeVertexFormat(false, false, true, false, 1, 0);
  UpdateLayout();
}

void TIslandTesselator::SetMap(THCNMap* NewMap, const std::vector<uint32_t>* NewWords) {
  TLandscapeTesselator::SetMap(NewMap, NewWords);
  // The map is changed before the mesh is sized.
  if (Map) Map->FloorHeight = 1;
  // A 3×3 map gives 4 quads, 9 vertices, 24 indices and 8 triangles. A map one cell wide or deep
  // gives no quads.
  const int32_t quads = std::max(0, Width - 1) * std::max(0, Depth - 1);
  VertexCount = Width * Depth;
  IndexCount = quads * 6;
  PrimitiveCount = quads * 2;
  VertexRange = VertexCount;
  PrimitiveType = PrimitiveTypes[primitive_kind::TriangleList];
  BatchCount = 1;
  // These defaults are restored on every SetMap.
  XScale = 256;
  YScale = 1;
  ZScale = 256;
  IslandThickness = 2048;
}

int32_t TIslandTesselator::FillVertices(const TRenderView&, uint8_t* Dest) {
  if (Width == 0 || Depth == 0) return 0;
  RC_ASSERT(MapMatches(), "TIslandTesselator.FillVertices: map resized since SetMap");
  // The grid is centred on the origin. With Width 3 and XScale 256, originX is 256 and the columns
  // lie at −256, 0 and 256.
  const float originX = float(Width - 1) * XScale / 2, originZ = float(Depth - 1) * ZScale / 2;
  const float skirtY = -IslandThickness * YScale;
  const uint32_t* words = Words->data();
  for (int32_t i = 0; i < Depth; ++i) {
    for (int32_t j = 0; j < Width; ++j) {
      const int32_t vertex = j + i * Width;
      // A vertex stays on the surface only inside the border and when all four neighbours have a
      // nonzero top byte. Every other vertex drops to the underside, which forms the skirt.
      const bool surface = j > 0 && i > 0 && j < Width - 1 && i < Depth - 1 && words[vertex - 1] >> 24 &&
                           words[vertex + 1] >> 24 && words[vertex - Width] >> 24 && words[vertex + Width] >> 24;
      const uint32_t color = map_word::WideColor(words[vertex]);
      const float height = float(map_word::Height(words[vertex]) << HeightShift);
      SetVertexPosition(Dest, vertex, float(j) * XScale - originX, surface ? height * YScale : skirtY,
                        float(i) * ZScale - originZ);
      // The first colour channel is 255 on the surface and 0 on the skirt.
      SetVertexColor(Dest, vertex, surface ? 255 : 0, uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color));
      SetVertexUV(Dest, vertex, float(j) * TexScale, float(i) * TexScale);
    }
  }
  VerticesWritten = VertexCount;
  VertexState = mesh_state::Valid;
  return VertexCount;
}

int32_t TIslandTesselator::FillIndices(uint16_t* Dest) {
  uint16_t* out = Dest;
  auto triangle = [&](int32_t a, int32_t b, int32_t c) {
    *out++ = uint16_t(a);
    *out++ = uint16_t(b);
    *out++ = uint16_t(c);
  };
  if (Width > 1 && Depth > 1) RC_ASSERT(MapMatches(), "TIslandTesselator.FillIndices: map resized since SetMap");
  // Words stays null only when the grid has no quads, so the loops below never read through it.
  const uint32_t* words = Width > 1 && Depth > 1 ? Words->data() : nullptr;
  for (int32_t i = 0; i + 1 < Depth; ++i) {
    for (int32_t j = 0; j + 1 < Width; ++j) {
      const int32_t v00 = j + i * Width, v01 = v00 + Width, v10 = v00 + 1, v11 = v01 + 1;
      const bool a = words[v00] >> 24, b = words[v01] >> 24, c = words[v10] >> 24, d = words[v11] >> 24;
      // This counts the corners whose top byte is zero.
      switch (!a + !b + !c + !d) {
        case 0:
          triangle(v00, v01, v11);
          triangle(v00, v11, v10);
          break;
        case 1:
          if (!a) triangle(v01, v11, v10);
          if (!b) triangle(v00, v11, v10);
          if (!c) triangle(v00, v01, v11);
          if (!d) triangle(v00, v01, v10);
          break;
        default:
          break;
      }
    }
  }
  // The triangles actually written can number fewer than IndexCount/3. With all four corners on
  // land, a quad writes 2 triangles; with two water corners it writes none.
  PrimitiveCount = int32_t(out - Dest) / 3;
  IndicesWritten = IndexCount;
  IndexState = mesh_state::Valid;
  return IndexCount;
}
