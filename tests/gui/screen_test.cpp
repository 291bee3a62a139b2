// The screen's display list: origins, fonts, primitives and pooled carriers.
#include <gtest/gtest.h>

#include "engine/gui/plane_meshes.h"
#include "engine/gui/screen.h"
#include "engine/gui/text_meshes.h"
#include "engine/world/world.h"
#include "gui/gui_test_support.h"

namespace {

// Each test gets a fresh world and a screen created in it; the fixture owns the screen through the
// unique_ptr, so nothing carries over between tests.
class ScreenTest : public testing::Test {
 protected:
  ScreenTest() : World(nullptr), Screen(NewItem<TScreen>("Screen", &World)) {}

  TWorld World;
  std::unique_ptr<TScreen> Screen;
};

// Origins add up: the inner rectangle starts at 10 + 5 = 15. Each DrawRect records two primitives,
// two corners, so Primitive(1).Y is 15 + 4 = 19. After the pop, the second rectangle sits at the
// outer origin, 10.
TEST_F(ScreenTest, NestedOriginsAddUp) {
  Screen->BeginFrame();
  ASSERT_TRUE(Screen->PushOrigin(10, 10, 100, 100));
  ASSERT_TRUE(Screen->PushOrigin(5, 5, 50, 50));
  Screen->DrawRect(0, 0, 4, 4);
  Screen->PopOrigin();
  Screen->DrawRect(0, 0, 4, 4);
  ASSERT_EQ(Screen->PrimitiveCount(), 4);
  EXPECT_FLOAT_EQ(Screen->Primitive(0).X, 15);
  EXPECT_FLOAT_EQ(Screen->Primitive(1).Y, 19);
  EXPECT_FLOAT_EQ(Screen->Primitive(2).X, 10);

  // Render turns the display list into pooled carriers, and each rectangle gets a quad carrier of
  // its own.
  Screen->Render();
  EXPECT_EQ(Screen->PoolUsed(plane_kind::Quad), 2);  // two quads, not one
  const auto* quad = static_cast<TTetragonMesh*>(Screen->GetPooledItem(plane_kind::Quad)->MainMesh);
  EXPECT_NE(quad, nullptr);
}

// Forty pushes are tried and only kMaxOrigins succeed. Popping exactly the accepted number brings
// the depth back to zero, so refused pushes must not be popped.
TEST_F(ScreenTest, OriginsDeeperThanTheStackAreRefusedAndStayBalanced) {
  Screen->BeginFrame();
  int32_t pushed = 0;
  for (int32_t i = 0; i < 40; ++i) pushed += Screen->PushOrigin(1, 1, 2, 2) ? 1 : 0;
  EXPECT_EQ(pushed, TScreen::kMaxOrigins);
  for (int32_t i = 0; i < pushed; ++i) Screen->PopOrigin();
  EXPECT_EQ(Screen->OriginDepth(), 0);  // the first entry stays
}

// DrawText records nothing until a font is set. GetFont gives -1 for a missing glyph resource, for
// the two resources in swapped order and for an unknown map index.
TEST_F(ScreenTest, TextNeedsAFontAndAText) {
  TTestFont font;
  const auto [glyphs, map] = AddTestFont(*World.Resources, font);
  Screen->BeginFrame();
  Screen->DrawText("A", 0, 0);
  EXPECT_EQ(Screen->PrimitiveCount(), 0);
  EXPECT_EQ(Screen->GetFont(World.Resources.get(), -1, map, 128, 128), -1);
  EXPECT_EQ(Screen->GetFont(World.Resources.get(), map, glyphs, 128, 128), -1);  // kinds swapped
  EXPECT_EQ(Screen->GetFont(World.Resources.get(), glyphs, 77, 128, 128), -1);

  // The same resources and scale return the cached index, and a different scale makes a new font
  // entry.
  const int32_t index = Screen->GetFont(World.Resources.get(), glyphs, map, 128, 128);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(Screen->GetFont(World.Resources.get(), glyphs, map, 128, 128), index);
  EXPECT_EQ(Screen->GetFont(World.Resources.get(), glyphs, map, 256, 128), 1);
  Screen->SetFont(index);
  // Empty text adds no carrier, and neither does coloured text after SetFont(-1), so the single
  // "AA" call gives the only text carrier.
  Screen->DrawText("", 0, 0);
  Screen->DrawText("AA", 3, 4);
  Screen->SetFont(-1);  // no font: nothing more is drawn
  Screen->DrawColoredText("AA", 3, 4);
  Screen->Render();
  EXPECT_EQ(Screen->PoolUsed(plane_kind::Text), 1);
  EXPECT_EQ(Screen->PoolUsed(plane_kind::ColoredText), 0);
}

TEST_F(ScreenTest, CarriersAreReusedAndKeepTheirMeshesWhenNothingChanges) {
  TTestFont font;
  const auto [glyphs, map] = AddTestFont(*World.Resources, font);
  // Bindings captured by copy: clang 14 cannot capture structured bindings.
  auto frame = [&, glyphs = glyphs, map = map](std::string_view text) {
    // Each call draws a whole frame from BeginFrame to Render, with the same font arguments every
    // time, so the pooled carriers can be matched up again.
    Screen->BeginFrame();
    Screen->PushOrigin(0, 0, 639, 479);
    Screen->SetColor(0xFFFFFFFF);
    Screen->SetFont(Screen->GetFont(World.Resources.get(), glyphs, map, 128, 128));
    Screen->DrawText(text, 3, 4);
    Screen->Line(0, 0, 10, 10);
    Screen->Render();
  };
  frame("AA");
  ASSERT_EQ(Screen->PoolSize(plane_kind::Text), 1);
  auto* mesh = static_cast<TTextMesh*>(Screen->PooledItem(plane_kind::Text, 0)->MainMesh);
  EXPECT_EQ(mesh->Text, "AA");
  EXPECT_FLOAT_EQ(mesh->X, 3);
  // Filling the mesh marks it Valid. The identical second frame must leave it that way, while "AW"
  // has the same length as "AA" and only asks for a refill.
  FillPlaneMesh(*mesh);  // as the mesh manager writes it
  frame("AA");
  EXPECT_EQ(Screen->PoolSize(plane_kind::Text), 1);
  // The line gets its own pool, and it also keeps a single reused carrier.
  EXPECT_EQ(Screen->PoolSize(plane_kind::LinePoint), 1);
  EXPECT_EQ(mesh->VertexState, mesh_state::Valid);
  frame("AW");
  EXPECT_EQ(mesh->VertexState, mesh_state::Refill);
}

}  // namespace
