// Shared set-up of the GUI tests: a small font (glyph table and character
// map at a scale of 128, so widths are in pixels) and vertex reads of 2D meshes.
#pragma once

#include <cstring>
#include <vector>

#include "engine/gui/plane_meshes.h"
#include "math/uv_array.h"

// ' ' 4 px, 'A' 8 px, 'W' 101 px wide; every glyph 16 px high. 'z' maps past
// the glyph table; codes from 128 on are outside the map.
struct TTestFont {
  TTestFont() {
    Glyphs = {{0, 0, 4 / 128.0f, 16 / 128.0f}, {0.25f, 0, 8 / 128.0f, 16 / 128.0f}, {0, 0.5f, 101 / 128.0f, 16 / 128.0f}};
    CharMap.assign(128, 0);
    CharMap['A'] = 1;
    CharMap['W'] = 2;
    CharMap['z'] = 99;
  }
  TUVArray Glyphs;
  TCharMap CharMap;
};

struct TPlaneVertex {
  float X, Y, Z, RHW;
  uint32_t Color;
  float U, V;
};
static_assert(sizeof(TPlaneVertex) == VertexSize(kPlaneVertexFormat));

// The vertices a fill writes.
inline std::vector<TPlaneVertex> FillPlaneMesh(TTesselator& Mesh) {
  std::vector<TPlaneVertex> vertices(size_t(Mesh.GetVertexCount()) + 1);
  const int32_t written = Mesh.FillVertices(TRenderView{}, reinterpret_cast<uint8_t*>(vertices.data()));
  vertices.resize(size_t(written));
  return vertices;
}

#include <memory>
#include <string>

#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/resource_manager.h"

// Adds the test font as a font resource and a character map resource; their indices.
inline std::pair<int32_t, int32_t> AddTestFont(TResourceManager& Resources, const TTestFont& Font,
                                               const std::string& Name = "TestFont") {
  const auto glyphBytes = int32_t(Font.Glyphs.size() * sizeof(TUVRect));
  auto glyphs = std::make_shared<TFontResource>(&Resources, 0, glyphBytes, -1);
  glyphs->SetSize(glyphBytes);
  std::memcpy(glyphs->Data(), Font.Glyphs.data(), size_t(glyphBytes));
  glyphs->Count = int32_t(Font.Glyphs.size());
  glyphs->SetLoadState(kResourceLoaded);
  const auto mapBytes = int32_t(Font.CharMap.size() * 4);
  auto map = std::make_shared<TCharMapResource>(&Resources, 0, mapBytes, -1);
  map->SetSize(mapBytes);
  std::memcpy(map->Data(), Font.CharMap.data(), size_t(mapBytes));
  map->Count = int32_t(Font.CharMap.size());
  map->SetLoadState(kResourceLoaded);
  return {Resources.AddResource(Name, glyphs), Resources.AddResource(Name + "Map", map)};
}
