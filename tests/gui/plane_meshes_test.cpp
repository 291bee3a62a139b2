// The 2D meshes: polylines, quads, plain and coloured text.
#include <gtest/gtest.h>

#include "basics/assertion.h"
#include "engine/gui/plane_meshes.h"
#include "engine/gui/text_meshes.h"
#include "gui/gui_test_support.h"

namespace {

TEST(PlaneMeshes, PolylineOfOnePointDrawsNothing) {
  TLineMesh line;
  line.AddPoint(0xFFFFFFFF, 1, 2);
  EXPECT_EQ(line.VertexCount, 0);
  EXPECT_TRUE(FillPlaneMesh(line).empty());
  line.AddPoint(0xFF00FF00, 5, 6);
  const std::vector<TPlaneVertex> v = FillPlaneMesh(line);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(line.PrimitiveCount, 1);
  EXPECT_FLOAT_EQ(v[1].X, 5);
  EXPECT_EQ(v[1].Color, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(v[0].Z, 0.1f);
  EXPECT_FLOAT_EQ(v[0].RHW, 10.0f);
}

TEST(PlaneMeshes, QuadCornersInStripOrder) {
  TTetragonMesh quad;
  quad.SetRect(0x80112233, 10, 20, 30, 40);
  quad.SetUVRect(0.5f, 0.25f, 1, 0.75f);
  const std::vector<TPlaneVertex> v = FillPlaneMesh(quad);
  ASSERT_EQ(v.size(), 4u);
  const float expected[4][4] = {{10, 20, 0.5f, 0.25f}, {30, 20, 1, 0.25f}, {10, 40, 0.5f, 0.75f}, {30, 40, 1, 0.75f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[size_t(i)].X, expected[i][0]);
    EXPECT_FLOAT_EQ(v[size_t(i)].Y, expected[i][1]);
    EXPECT_FLOAT_EQ(v[size_t(i)].U, expected[i][2]);
    EXPECT_FLOAT_EQ(v[size_t(i)].V, expected[i][3]);
    EXPECT_EQ(v[size_t(i)].Color, 0x80112233u);
  }
  // The same rectangle again leaves the written mesh alone.
  EXPECT_EQ(quad.VertexState, mesh_state::Valid);
  quad.SetRect(0x80112233, 10, 20, 30, 40);
  EXPECT_EQ(quad.VertexState, mesh_state::Valid);
  TTetragonCorner corners[4]{};
  EXPECT_THROW(quad.SetPoints(corners, 2), EAssertionFailed);
}

TEST(TextMesh, CentredTextStartsHalfItsWidthLeft) {
  TTestFont font;
  TTextMesh text;
  text.SetFont(font.Glyphs, font.CharMap);
  text.SetText("W");
  EXPECT_FLOAT_EQ(text.TextWidth, 101);
  text.SetPlace(text_align::Centre, 200, 50);
  const std::vector<TPlaneVertex> v = FillPlaneMesh(text);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[0].X, 200 - 0.5f - 50);
  EXPECT_FLOAT_EQ(v[0].Y, 50 - 0.5f);
  EXPECT_FLOAT_EQ(v[3].X, 200 - 0.5f - 50 + 101);
  EXPECT_FLOAT_EQ(v[3].Y, 50 - 0.5f + 16);
  text.SetPlace(text_align::Right, 200, 50);
  EXPECT_FLOAT_EQ(FillPlaneMesh(text)[0].X, 200 - 0.5f - 101);
}

TEST(TextMesh, GlyphsFollowEachOtherAsOneStrip) {
  TTestFont font;
  TTextMesh text;
  text.SetFont(font.Glyphs, font.CharMap);
  text.SetText("A A");
  EXPECT_EQ(text.VertexCount, 12);
  EXPECT_EQ(text.PrimitiveCount, 10);
  const std::vector<TPlaneVertex> v = FillPlaneMesh(text);
  EXPECT_FLOAT_EQ(v[4].X, -0.5f + 8);   // the space after the first A
  EXPECT_FLOAT_EQ(v[8].X, -0.5f + 12);  // the second A
  EXPECT_FLOAT_EQ(v[9].U, 0.25f + 8 / 128.0f);
}

TEST(TextMesh, CharactersWithoutAGlyphHaveNoWidth) {
  TTestFont font;
  TTextMesh text;
  text.SetFont(font.Glyphs, font.CharMap);
  // 'z' maps past the glyphs, 0xE9 is past the map: both count, neither has width.
  text.SetText(std::string("AzA") + char(0xE9) + "A");
  EXPECT_FLOAT_EQ(text.TextWidth, 24);
  const std::vector<TPlaneVertex> v = FillPlaneMesh(text);
  ASSERT_EQ(v.size(), 20u);
  EXPECT_FLOAT_EQ(v[4].X, v[5].X);  // a zero-width quad
  EXPECT_FLOAT_EQ(v[16].X, -0.5f + 16);
}

TEST(TextMesh, SameTextLeavesTheMeshUntouched) {
  TTestFont font;
  TTextMesh text;
  text.SetFont(font.Glyphs, font.CharMap);
  text.SetText("AA");
  FillPlaneMesh(text);
  EXPECT_EQ(text.VertexState, mesh_state::Valid);
  text.SetText("AA");
  text.SetPlace(text_align::Left, 0, 0);
  EXPECT_EQ(text.VertexState, mesh_state::Valid);
  // Same length: refilled in place; another length: laid out anew.
  text.SetText("WA");
  EXPECT_EQ(text.VertexState, mesh_state::Refill);
  FillPlaneMesh(text);
  text.SetText("WAA");
  EXPECT_EQ(text.VertexState, mesh_state::Rebuild);
}

TEST(ColoredTextMesh, TagsColourAndSlantTheGlyphs) {
  TTestFont font;
  TColoredTextMesh text;
  text.SetFont(font.Glyphs, font.CharMap);
  text.SetColor(0x80FFFFFF);
  // Two pushes, three pops: the last glyph is in the base colour again.
  text.SetText("A^<C00FF00>A^<A40FF0000>A^<C>A^<C>^<C>A^<I14>A");
  EXPECT_FLOAT_EQ(text.TextWidth, 48);
  const std::vector<TPlaneVertex> v = FillPlaneMesh(text);
  ASSERT_EQ(v.size(), 24u);
  EXPECT_EQ(v[0].Color, 0x80FFFFFFu);
  EXPECT_EQ(v[4].Color, 0x8000FF00u);  // the alpha of the colour below
  EXPECT_EQ(v[8].Color, 0x40FF0000u);
  EXPECT_EQ(v[12].Color, 0x8000FF00u);
  EXPECT_EQ(v[16].Color, 0x80FFFFFFu);
  // Slant 0x14 * 0.005 = 0.1 of the 16-pixel height: top right, bottom left by 1.6.
  EXPECT_FLOAT_EQ(v[20].X, -0.5f + 40 + 1.6f);
  EXPECT_FLOAT_EQ(v[22].X, -0.5f + 40 - 1.6f);
}

TEST(ColoredTextMesh, ColourStackIsBounded) {
  TTestFont font;
  TColoredTextMesh text;
  text.SetFont(font.Glyphs, font.CharMap);
  std::string source;
  for (int i = 0; i < 20; ++i) source += "^<C0000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ">";
  text.SetText(source + "A");
  const std::vector<TPlaneVertex> v = FillPlaneMesh(text);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].Color & 0xFFFFFF, 0x14u);  // the 15th push is the last that fits (hex 14)
}

}  // namespace
