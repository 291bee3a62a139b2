// A GUI drawn over the scene on the real OpenGL device (offscreen): a label of
// known text shows its glyphs where they belong, pixel for pixel, and nothing
// between or below them.
#include <gtest/gtest.h>

#include "engine/gui/gui.h"
#include "engine/gui/text_items.h"
#include "engine/render/dx8_renderer.h"
#include "engine/render/material.h"
#include "engine/world/world.h"
#include "gui/gui_test_support.h"
#include "platform/fake/fake_window_system.h"
#include "platform/gl/gl_graphics_system.h"
#include "platform/gl/gl_offscreen_window.h"
#include "render/fake_render_window.h"
#include "render/render_test_support.h"

namespace {

// The clear colour has no channel anywhere near the 200 that Lit needs, so every pixel outside the
// glyphs must read as unlit.
constexpr int kWidth = 64, kHeight = 32;
constexpr uint32_t kBackground = 0xFF000040;

class GUIGLTest : public testing::Test {
 protected:
  GUIGLTest() : World(nullptr) {}

  // When no offscreen GL window or device can be had, the test is skipped rather than failed.
  void SetUp() override {
    std::string error;
    Offscreen = TGLOffscreenWindow::Open(kWidth, kHeight, error);
    if (!Offscreen) GTEST_SKIP() << "no offscreen GL window: " << error;
    Window.Client = {0, 0, kWidth, kHeight};
    // The renderer takes the world's resources, draws through a GL graphics system bound to the
    // offscreen window, and uses the fake window system as its clock.
    Renderer = std::make_unique<TDX8Renderer>(World.Resources.get(), nullptr,
                                              std::make_unique<TGLGraphicsSystem>(Offscreen->Window()), Clock);
    if (Renderer->StartDevice(&Window, kWidth, kHeight, 32, false, 24, true, 0) != start_result::Ok)
      GTEST_SKIP() << "no GL device";
    // The aspect is the surface's own, 64 / 32 = 2.
    Renderer->SetProjection(1.5f, float(kWidth) / kHeight, 1, 100);
    ASSERT_EQ(Renderer->RestoreDevice(), start_result::Ok);
    Renderer->Active = true;
    // The world gets the renderer before Initialize, so that initialization can use it.
    World.Renderer = Renderer.get();
    World.Initialize();
  }

  // Members are destroyed in reverse order, so the renderer goes before the world; clearing the
  // world and its renderer pointer here keeps the world's items from outliving the renderer they
  // refer to.
  void TearDown() override {
    World.ClearWorld();
    World.Renderer = nullptr;
  }

  // The capture holds 3 bytes per pixel, row after row; pixel (2, 1) of a 64-wide image starts at
  // byte (1 * 64 + 2) * 3 = 198.
  static bool Lit(const TRgbImage& Image, int X, int Y) {
    const uint8_t* pixel = &Image.Pixels[size_t(Y * int(Image.Width) + X) * 3];
    return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
  }

  TFakeWindowSystem Clock;
  TFakeRenderWindow Window;
  TWorld World;
  std::unique_ptr<TGLOffscreenWindow> Offscreen;
  std::unique_ptr<TDX8Renderer> Renderer;
};

TEST_F(GUIGLTest, LabelGlyphsLandOnTheirPixels) {
  // A 16 x 16 glyph sheet: 'A' is the solid left half, the space the transparent right quarter.
  std::vector<uint32_t> sheet(16 * 16, 0x00FFFFFF);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) sheet[size_t(y * 16 + x)] = 0xFFFFFFFF;
  // The sheet's alpha is zero everywhere except the opaque left 8 columns.
  const int32_t texture = AddImage(*World.Resources, "Sheet", 16, 16, sheet);
  TTestFont font;
  // Glyph 0 is the one every unmapped character, the space among them, falls back on, since the
  // test font's map is all zeros apart from its few set codes.
  font.Glyphs = {{0.75f, 0, 0.25f, 1}, {0, 0, 0.5f, 1}};
  const auto [glyphs, map] = AddTestFont(*World.Resources, font);

  TMaterial* material = Renderer->AddMaterial(std::make_unique<TMaterial>("Text S", Renderer.get()));
  TMaterialStage stage = kDefaultMaterialStage;
  stage.Texture = texture;
  stage.TextureSlot = Renderer->LoadTexture(texture, -1);
  // Modulating by the diffuse colour keeps white texels white under the label's white colour, and
  // the texture's alpha leaves the space transparent.
  stage.ColorOp = stage.AlphaOp = texture_op::Modulate;
  stage.ColorArg1 = stage.AlphaArg1 = texture_arg::Texture;
  stage.ColorArg2 = stage.AlphaArg2 = texture_arg::Diffuse;
  // Point filtering and no mipmaps keep glyph edges from blending into neighbouring pixels, which
  // the exact per-pixel checks rely on.
  stage.MagFilter = stage.MinFilter = texture_filter::Point;
  stage.MipFilter = texture_filter::None;
  material->SetStage(0, stage);

  auto gui = NewItem<TGUI>("GUI", &World);
  // The label is placed at (10, 5), where the expected glyph pixels begin.
  TLabel* label = gui->AddText("", 0xFFFFFFFF, 10, 5);
  TProperties list;
  label->GetProperties(list);
  FindProperty(list, "UVMap")->Value = glyphs;
  FindProperty(list, "Characters mapping")->Value = map;
  // Real properties are stored as the bit pattern of the float in an int32_t value.
  FindProperty(list, "X scale")->Value = std::bit_cast<int32_t>(16.0f);
  FindProperty(list, "Y scale")->Value = std::bit_cast<int32_t>(16.0f);
  SetPropertyString(*FindProperty(list, "Text"), "A A");
  label->SetProperties(list);
  // At a scale of 16, 'A' is 0.5 * 16 = 8 pixels wide and the space 0.25 * 16 = 4, so "A A" is 8 +
  // 4 + 8 = 20.
  EXPECT_FLOAT_EQ(label->Width, 20);
  // The world now owns the GUI; label still points into its tree.
  World.AddItem(std::move(gui));

  // The second frame draws from what the first one laid out.
  for (int frame = 0; frame < 2; ++frame) {
    Renderer->Clear(clear_flag::Target | clear_flag::ZBuffer, kBackground, 1, 0);
    World.Frame();
    TRgbImage image;
    ASSERT_TRUE(Renderer->CaptureFrame(image));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // 'A' covers x 10..17 and 22..29, rows 5..20; the space between stays dark.
        const bool glyph = y >= 5 && y <= 20 && ((x >= 10 && x <= 17) || (x >= 22 && x <= 29));
        EXPECT_EQ(Lit(image, x, y), glyph) << "frame " << frame << ", pixel (" << x << ", " << y << ")";
      }
    // The frame is ended only after its capture, so the check reads what this frame drew.
    Renderer->EndFrame();
  }
}

}  // namespace
