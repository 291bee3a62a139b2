// The renderer on the real OpenGL device in an offscreen context: a lit quad
// with a two-stage material drawn through streams, passes and the frame end.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/render/dx8_renderer.h"
#include "engine/render/material.h"
#include "engine/render/render_streams.h"
#include "platform/fake/fake_window_system.h"
#include "platform/gl/gl_graphics_system.h"
#include "platform/gl/gl_offscreen_window.h"
#include "render/fake_render_window.h"
#include "render/render_test_support.h"

namespace {

constexpr int kSize = 64;

struct TLitVertex {
  float X, Y, Z, NX, NY, NZ, U, V;
};

class GLRendererTest : public testing::Test {
 protected:
  GLRendererTest() : Resources(nullptr) {}

  void SetUp() override {
    std::string error;
    Offscreen = TGLOffscreenWindow::Open(kSize, kSize, error);
    if (!Offscreen) GTEST_SKIP() << "no offscreen GL window: " << error;
    Window.Client = {0, 0, kSize, kSize};
    Renderer = std::make_unique<TDX8Renderer>(&Resources, nullptr,
                                              std::make_unique<TGLGraphicsSystem>(Offscreen->Window()), Clock);
    const int32_t started = Renderer->StartDevice(&Window, kSize, kSize, 32, false, 24, true, 0);
    if (started != start_result::Ok) GTEST_SKIP() << "no GL device";
  }

  static std::array<int, 3> At(const TRgbImage& image, int x, int y) {
    const uint8_t* pixel = &image.Pixels[size_t(y * int(image.Width) + x) * 3];
    return {pixel[0], pixel[1], pixel[2]};
  }

  static void ExpectNear(const TRgbImage& image, int x, int y, std::array<int, 3> expected) {
    const std::array<int, 3> actual = At(image, x, y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(actual[c], expected[c], 4) << "pixel (" << x << ", " << y << ") is " << actual[0] << ","
                                             << actual[1] << "," << actual[2];
  }

  TFakeWindowSystem Clock;
  TFakeRenderWindow Window;
  TResourceManager Resources;
  std::unique_ptr<TGLOffscreenWindow> Offscreen;
  std::unique_ptr<TDX8Renderer> Renderer;
};

TEST_F(GLRendererTest, DrawsALitQuadWithATwoStageMaterial) {
  // The application's start: projection, then a restore that applies every state.
  Renderer->SetProjection(std::numbers::pi_v<float> / 2, 1, 1, 100);
  ASSERT_EQ(Renderer->RestoreDevice(), start_result::Ok);
  Renderer->SetClearParams(true, true, false, 0xFF000040, 1, 0);
  Renderer->SetCamera({0, 0, -10, std::numbers::pi_v<float> / 2, 0, 0, 0});
  TLight light{};
  MakeLight(lkDirectional, {0, 0, 1}, light, 1, 1, 1, 0);
  Renderer->SetLight(0, light);
  Renderer->SetAmbient(0);

  // Stage 0: an orange texture, modulate x2 with the lit diffuse colour;
  // stage 1: white | grey columns modulating the result.
  const int32_t orange = AddImage(Resources, "Orange", 2, 2, std::vector<uint32_t>(4, 0xFFC86432));
  const int32_t columns = AddImage(Resources, "Columns", 2, 2, {0xFFFFFFFF, 0xFF808080, 0xFFFFFFFF, 0xFF808080});
  TMaterial* material = Renderer->AddMaterial(std::make_unique<TMaterial>("Two stages", Renderer.get()));
  TMaterialStage first = kDefaultMaterialStage;
  first.Texture = orange;
  first.TextureSlot = Renderer->LoadTexture(orange, -1);
  TMaterialStage second = kDefaultMaterialStage;
  second.Texture = columns;
  second.TextureSlot = Renderer->LoadTexture(columns, -1);
  second.ColorOp = texture_op::Modulate;
  second.ColorArg1 = texture_arg::Current;
  second.MagFilter = second.MinFilter = texture_filter::Point;
  second.MipFilter = texture_filter::None;
  material->SetStage(0, first);
  material->SetStage(1, second);
  ASSERT_GE(first.TextureSlot, 0);
  ASSERT_GE(second.TextureSlot, 0);

  // The quad fills the left half of the view at depth 10 and faces the camera.
  const TVertexFormat format = MakeVertexFormat(false, true, false, false, 1, 0);
  const TLitVertex vertices[] = {{-10, 10, 0, 0, 0, -1, 0, 0},
                                 {0, 10, 0, 0, 0, -1, 1, 0},
                                 {0, -10, 0, 0, 0, -1, 1, 1},
                                 {-10, -10, 0, 0, 0, -1, 0, 1}};
  const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
  TRenderStreams& streams = *Renderer->Streams;
  ASSERT_EQ(streams.AddStream(sizeof vertices, sizeof indices, format, 2, false), 0);
  ASSERT_TRUE(streams.WriteVertices(0, vertices, sizeof vertices, 0));
  ASSERT_TRUE(streams.WriteIndices(0, indices, sizeof indices, 0));

  TRenderMesh mesh;
  mesh.PrimitiveType = PrimitiveTypes[primitive_kind::TriangleList];
  mesh.PrimitiveCount = 2;
  mesh.VertexCount = 4;
  mesh.IndexCount = 6;
  mesh.VertexRange = 4;
  TRenderPass pass;
  pass.Material = material;

  // Two frames: the first starts uncleared, the second from the frame end's clear.
  for (int frame = 0; frame < 2; ++frame) {
    if (frame == 0) Renderer->Clear(clear_flag::Target | clear_flag::ZBuffer, 0xFF000040, 1, 0);
    Renderer->SelectStream(0);
    Renderer->SetCullMode(cull_mode::None);
    Renderer->WorldMatrix = MatrixIdentity;
    Renderer->ApplyPass(pass);
    Renderer->DrawMesh(mesh);
    Renderer->EndPass(pass);

    TRgbImage frameImage;
    ASSERT_TRUE(Renderer->CaptureFrame(frameImage));
    ASSERT_EQ(frameImage.Width, uint32_t(kSize));
    // The default material's half diffuse, lit head-on and doubled by the
    // first stage, shows the texture's own colour (unlit it would saturate);
    // the grey column of the second stage halves it.
    ExpectNear(frameImage, 8, 32, {200, 100, 50});
    ExpectNear(frameImage, 24, 32, {100, 50, 25});
    ExpectNear(frameImage, 48, 32, {0, 0, 64});
    Renderer->EndFrame();
    ASSERT_EQ(Renderer->RendererState, renderer_state::Running);
  }
  EXPECT_EQ(Renderer->FramesPresented, 2);
}

}  // namespace
