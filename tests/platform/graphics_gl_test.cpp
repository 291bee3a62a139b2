// The OpenGL graphics device rendering real frames in an offscreen context:
// pixel values at chosen points, compared with a tolerance.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gl/gl_graphics_device.h"
#include "platform/gl/gl_graphics_system.h"
#include "platform/gl/gl_offscreen_window.h"
#include "platform/gl/gl_texture_format.h"

namespace {

// The offscreen window and back buffer are Size x Size (64 pixels), so coordinate 32 splits the
// frame in half. Background is the grey 32, 32, 32 that the fixture clears to.
constexpr uint32_t Size = 64;
constexpr uint32_t Background = 0xFF202020;

// Turns enum values into the uint32_t that the state setters take.
constexpr uint32_t U(auto value) { return static_cast<uint32_t>(value); }

// A pre-transformed vertex in pixel coordinates, laid out as ScreenFormat declares: four floats,
// then the ARGB colour. That is 20 bytes, the stride passed with it.
struct TScreenVertex {
  float X, Y, Z, Rhw;
  uint32_t Color;
};
constexpr uint32_t ScreenFormat = VertexBits::XyzRhw | VertexBits::Diffuse;

struct TTexturedVertex {
  float X, Y, Z, Rhw;
  uint32_t Color;
  float U, V;
};
// Setting the texture-count field to 1 adds one u, v pair after the colour, matching
// TTexturedVertex.
constexpr uint32_t TexturedFormat = ScreenFormat | (1 << VertexBits::TexCountShift);

using TRgb = std::array<int, 3>;

// Splits an ARGB word into red, green and blue and drops alpha; Rgb(Background) is {32, 32, 32}.
TRgb Rgb(uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
}

// A screen rectangle as a triangle fan, clockwise on screen.
std::array<TScreenVertex, 4> Rectangle(float left, float top, float right, float bottom, uint32_t color) {
  // Corners run top-left, top-right, bottom-right, bottom-left, at depth 0.5 with rhw 1.
  return {{{left, top, 0.5f, 1, color},
           {right, top, 0.5f, 1, color},
           {right, bottom, 0.5f, 1, color},
           {left, bottom, 0.5f, 1, color}}};
}

// Perspective looking down +z from the origin: 90 degrees, square, depth 1..100.
TDeviceMatrix Projection() {
  // The matrix multiplies row vectors: M[2][3] = 1 copies z into w, and depth becomes (z * 100/99
  // - 100/99) / z, which is 0 at z 1 and 1 at z 100. x and y are divided by z, so at z 10 an x
  // from -10 to 0 runs from the left edge to the centre, pixels 0 to 32.
  float near = 1, far = 100;
  TDeviceMatrix m{};
  m.M[0][0] = 1;
  m.M[1][1] = 1;
  m.M[2][2] = far / (far - near);
  m.M[3][2] = -near * far / (far - near);
  m.M[2][3] = 1;
  return m;
}

class GLGraphicsDeviceTest : public testing::Test {
 protected:
  // Skips instead of failing when no offscreen window or GL context is available; GTEST_SKIP in
  // SetUp keeps the test body from running. Every test then starts from a frame cleared to
  // Background, with depth 1.
  void SetUp() override {
    std::string error;
    Window = TGLOffscreenWindow::Open(Size, Size, error);
    if (!Window) GTEST_SKIP() << "no offscreen GL window: " << error;
    System = std::make_unique<TGLGraphicsSystem>(Window->Window());
    TDeviceResult result = System->CreateDevice(0, TDeviceType::Hardware, DeviceCreate::MixedVertexProcessing,
                                                Parameters(), Device);
    if (result == TDeviceResult::NotAvailable) GTEST_SKIP() << "no GL context";
    ASSERT_EQ(result, TDeviceResult::Ok);
    ASSERT_EQ(Device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, Background, 1, 0), TDeviceResult::Ok);
  }

  // The same parameters serve creation and every Reset, with a D24S8 depth-stencil buffer.
  static TPresentParameters Parameters() {
    TPresentParameters parameters;
    parameters.BackBufferFormat = TDeviceFormat::X8R8G8B8;
    parameters.SwapEffect = TSwapEffect::Flip;
    parameters.EnableAutoDepthStencil = true;
    parameters.AutoDepthStencilFormat = TDeviceFormat::D24S8;
    return parameters;
  }

  // Creates a write-only default-pool vertex buffer and fills all of it. The caller releases it,
  // and a live default-pool buffer blocks Reset.
  TBufferId Buffer(const void* data, uint32_t bytes, uint32_t format) {
    TBufferId buffer;
    EXPECT_EQ(Device->CreateVertexBuffer(bytes, DeviceUsage::WriteOnly, format, TDevicePool::Default, buffer),
              TDeviceResult::Ok);
    Write(buffer, 0, data, bytes, 0);
    return buffer;
  }

  // Locks the range with the given flags, copies the bytes and unlocks. An ASSERT failing here
  // returns only from this helper, not from the calling test.
  void Write(TBufferId buffer, uint32_t offset, const void* data, uint32_t bytes, uint32_t flags) {
    void* target = nullptr;
    ASSERT_EQ(Device->Lock(buffer, offset, bytes, target, flags), TDeviceResult::Ok);
    std::memcpy(target, data, bytes);
    ASSERT_EQ(Device->Unlock(buffer), TDeviceResult::Ok);
  }

  // A managed texture whose level 0 holds the ARGB texels, row by row.
  TTextureId Texture(uint32_t width, uint32_t height, const std::vector<uint32_t>& texels) {
    TTextureId texture;
    EXPECT_EQ(Device->CreateTexture(width, height, 0, 0, TDeviceFormat::A8R8G8B8, TDevicePool::Managed, texture),
              TDeviceResult::Ok);
    TLockedRect locked;
    EXPECT_EQ(Device->LockRect(texture, 0, locked, 0), TDeviceResult::Ok);
    for (uint32_t y = 0; y < height; ++y)
      std::memcpy(static_cast<uint8_t*>(locked.Bits) + y * locked.Pitch, &texels[y * width], width * 4);
    EXPECT_EQ(Device->UnlockRect(texture, 0), TDeviceResult::Ok);
    return texture;
  }

  // Draws screen rectangles from a buffer of fans: diffuse colour and alpha, no texture.
  void DrawScreenFans(TBufferId buffer, uint32_t firstFan, uint32_t fans) {
    Device->SetTexture(0, TTextureId::None);
    Device->SetTextureStageState(0, TTextureStageState::ColorOp, U(TTextureOp::SelectArg1));
    Device->SetTextureStageState(0, TTextureStageState::ColorArg1, TextureArg::Diffuse);
    Device->SetTextureStageState(0, TTextureStageState::AlphaOp, U(TTextureOp::SelectArg1));
    Device->SetTextureStageState(0, TTextureStageState::AlphaArg1, TextureArg::Diffuse);
    Device->SetStreamSource(0, buffer, sizeof(TScreenVertex));
    Device->SetVertexFormat(ScreenFormat);
    for (uint32_t fan = firstFan; fan < firstFan + fans; ++fan)
      ASSERT_EQ(Device->DrawPrimitive(TPrimitiveKind::TriangleFan, 4 * fan, 2), TDeviceResult::Ok);
  }

  // Draws a full-height screen rectangle of vertices in one colour whose u
  // runs from 0 to uRight, v at 0.5.
  void DrawTexturedRect(float left, float right, float uRight, uint32_t color = 0xFFFFFFFF) {
    const float bottom = static_cast<float>(Size);
    const TTexturedVertex fan[4] = {{left, 0, 0.5f, 1, color, 0, 0.5f},
                                    {right, 0, 0.5f, 1, color, uRight, 0.5f},
                                    {right, bottom, 0.5f, 1, color, uRight, 0.5f},
                                    {left, bottom, 0.5f, 1, color, 0, 0.5f}};
    TBufferId buffer = Buffer(fan, sizeof fan, TexturedFormat);
    Device->SetStreamSource(0, buffer, sizeof(TTexturedVertex));
    Device->SetVertexFormat(TexturedFormat);
    EXPECT_EQ(Device->DrawPrimitive(TPrimitiveKind::TriangleFan, 0, 2), TDeviceResult::Ok);
    Device->ReleaseBuffer(buffer);
  }

  // Perspective projection, a white light 0 shining along +z and a half-grey
  // diffuse material; returns the light.
  TDeviceLight LightHeadOnThroughHalfGrey() {
    Device->SetTransform(TTransformKind::Projection, Projection());
    TDeviceLight light;
    light.Kind = TDeviceLightKind::Directional;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0, 0, 1};
    Device->SetLight(0, light);
    Device->LightEnable(0, true);
    TDeviceMaterial material;
    material.Diffuse = {0.5f, 0.5f, 0.5f, 1};
    Device->SetMaterial(material);
    return light;
  }

  // Reads the back buffer as 3-byte RGB pixels.
  TRgbImage Frame() {
    TRgbImage image;
    EXPECT_EQ(Device->ReadBackBuffer(image), TDeviceResult::Ok);
    return image;
  }

  // Pixel (x, y) starts at byte (y * Width + x) * 3. The expectations treat row 0 as the top of
  // the screen, as screen vertex y does.
  static TRgb At(const TRgbImage& image, uint32_t x, uint32_t y) {
    const uint8_t* pixel = &image.Pixels[(y * image.Width + x) * 3];
    return {pixel[0], pixel[1], pixel[2]};
  }

  // Each channel may miss by the tolerance (6 by default), which absorbs rounding in GL's blending
  // and filtering.
  static void ExpectNear(const TRgbImage& image, uint32_t x, uint32_t y, TRgb expected, int tolerance = 6) {
    TRgb actual = At(image, x, y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(actual[c], expected[c], tolerance)
          << "pixel (" << x << ", " << y << ") channel " << c << " is " << actual[0] << "," << actual[1] << ","
          << actual[2];
  }

  std::unique_ptr<TGLOffscreenWindow> Window;
  std::unique_ptr<TGLGraphicsSystem> System;
  std::unique_ptr<TGraphicsDevice> Device;
};

TEST_F(GLGraphicsDeviceTest, RendersLitTexturedFoggedSceneWithAlphaTestAndBlending) {
  // A quad on the left half at depth 10, facing the camera, lit head-on, with
  // a red | green texture, modulate x2 and half-way linear fog in blue.
  struct TLitVertex {
    float X, Y, Z, NX, NY, NZ, U, V;
  };
  const uint32_t litFormat = VertexBits::Xyz | VertexBits::Normal | (1 << VertexBits::TexCountShift);
  // The first quad spans x -10..0 and y -10..10 at z 10: the left half of the frame, facing the
  // camera. The second, at z 5, maps x -5..0 and y -5..5 onto that same left half, nearer. Any of
  // it that was drawn would cover (24, 40).
  std::vector<TLitVertex> quads = {{-10, 10, 10, 0, 0, -1, 0, 0}, {0, 10, 10, 0, 0, -1, 1, 0},
                                   {0, -10, 10, 0, 0, -1, 1, 1},  {-10, -10, 10, 0, 0, -1, 0, 1},
                                   // Nearer, wound counter-clockwise on screen: culled.
                                   {-5, 5, 5, 0, 0, -1, 0, 0},    {-5, -5, 5, 0, 0, -1, 0, 0},
                                   {0, -5, 5, 0, 0, -1, 0, 0},    {0, 5, 5, 0, 0, -1, 0, 0}};
  std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
  TBufferId vertices = Buffer(quads.data(), quads.size() * sizeof(TLitVertex), litFormat);
  TBufferId indexBuffer;
  ASSERT_EQ(Device->CreateIndexBuffer(indices.size() * 2, DeviceUsage::WriteOnly, TDeviceFormat::Index16,
                                      TDevicePool::Default, indexBuffer),
            TDeviceResult::Ok);
  Write(indexBuffer, 0, indices.data(), indices.size() * 2, 0);
  // The texture's rows are red | green, and u runs 0..1 across the quad, so red lands on pixels 0
  // to 16 and green on 16 to 32.
  TTextureId texture = Texture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00});

  LightHeadOnThroughHalfGrey();
  Device->SetTexture(0, texture);
  // Modulate2x doubles the lit 0.5 times the texel, so 2 * 0.5 * 255 gives full red. Linear fog
  // from 0 to 20 is half-way at z 10, so half that red mixes with half the blue fog colour: (128,
  // 0, 128).
  Device->SetTextureStageState(0, TTextureStageState::ColorOp, U(TTextureOp::Modulate2x));
  Device->SetTextureStageState(0, TTextureStageState::ColorArg1, TextureArg::Diffuse);
  Device->SetTextureStageState(0, TTextureStageState::ColorArg2, TextureArg::Texture);
  Device->SetRenderState(TRenderState::FogEnable, 1);
  Device->SetRenderState(TRenderState::FogColor, 0xFF0000FF);
  Device->SetRenderState(TRenderState::FogTableMode, U(TFogMode::Linear));
  // Fog distances are passed as the bit pattern of a float inside the 32-bit state value.
  Device->SetRenderState(TRenderState::FogStart, FloatBits(0));
  Device->SetRenderState(TRenderState::FogEnd, FloatBits(20));
  Device->SetStreamSource(0, vertices, sizeof(TLitVertex));
  Device->SetVertexFormat(litFormat);
  Device->SetIndices(indexBuffer, 0);
  // Draws the first quad: 4 vertices from base 0, two triangles of 6 indices.
  ASSERT_EQ(Device->DrawIndexedPrimitive(TPrimitiveKind::TriangleList, 0, 4, 0, 2), TDeviceResult::Ok);
  Device->SetIndices(indexBuffer, 4);  // the same indices, based at the culled quad
  ASSERT_EQ(Device->DrawIndexedPrimitive(TPrimitiveKind::TriangleList, 0, 4, 0, 2), TDeviceResult::Ok);
  Device->SetRenderState(TRenderState::FogEnable, 0);

  // On the right: an alpha-tested pair (alpha 200 passes, 50 does not), and
  // white below with half-transparent red blended over its top half.
  std::vector<TScreenVertex> screen;
  // At the top right, yellow with alpha 200 and magenta with alpha 50. Below, white fills the
  // bottom right, and red with alpha 128 covers its top half.
  for (auto rectangle : {Rectangle(32, 0, 48, 16, 0xC8FFFF00), Rectangle(48, 0, 64, 16, 0x32FF00FF),
                         Rectangle(32, 32, 64, 64, 0xFFFFFFFF), Rectangle(32, 32, 64, 48, 0x80FF0000)})
    screen.insert(screen.end(), rectangle.begin(), rectangle.end());
  TBufferId screenBuffer = Buffer(screen.data(), screen.size() * sizeof(TScreenVertex), ScreenFormat);
  Device->SetRenderState(TRenderState::AlphaTestEnable, 1);
  Device->SetRenderState(TRenderState::AlphaFunc, U(TCompare::GreaterEqual));
  // Alpha 200 passes >= 128 and alpha 50 fails, so (56, 8) keeps the background.
  Device->SetRenderState(TRenderState::AlphaRef, 128);
  // Fans 0 to 2 go through the alpha test; fan 3 is drawn alone, with the test off and blending
  // on.
  DrawScreenFans(screenBuffer, 0, 3);
  Device->SetRenderState(TRenderState::AlphaTestEnable, 0);
  Device->SetRenderState(TRenderState::AlphaBlendEnable, 1);
  Device->SetRenderState(TRenderState::SrcBlend, U(TBlend::SrcAlpha));
  Device->SetRenderState(TRenderState::DestBlend, U(TBlend::InvSrcAlpha));
  DrawScreenFans(screenBuffer, 3, 1);

  TRgbImage image = Frame();
  ASSERT_EQ(image.Width, Size);
  ASSERT_EQ(image.Height, Size);
  ExpectNear(image, 8, 32, {128, 0, 128});   // red texel, lit to full, half fogged
  ExpectNear(image, 24, 40, {0, 128, 128});  // green texel; the culled quad did not cover it
  ExpectNear(image, 40, 8, {255, 255, 0});   // passed the alpha test
  ExpectNear(image, 56, 8, Rgb(Background));
  // (40, 24) lies between the top rectangles (y 0 to 16) and the white one (from y 32), so it
  // stays untouched.
  ExpectNear(image, 40, 24, Rgb(Background));
  // Red at alpha 128/255 over white: red stays 255, and green and blue become about 255 * (1 -
  // 128/255) = 127.
  ExpectNear(image, 48, 40, {255, 127, 127});  // blended
  ExpectNear(image, 48, 56, {255, 255, 255});
  for (TBufferId buffer : {vertices, indexBuffer, screenBuffer}) Device->ReleaseBuffer(buffer);
}

TEST_F(GLGraphicsDeviceTest, SecondStageModulatesTwiceWithItsOwnCoordinates) {
  // Stage 0 selects a mid-grey texture; stage 1 doubles it with the left texel
  // of an orange | blue texture, read through coordinate set 1 (fixed at u 0.25).
  struct TVertex {
    float X, Y, Z, Rhw, U0, V0, U1, V1;
  };
  // The vertices carry no colour, only two coordinate sets. Set 1 stays at u 0.25, v 0.5, the
  // centre of the left texel, so x 8 and x 56 must match.
  const uint32_t format = VertexBits::XyzRhw | (2 << VertexBits::TexCountShift);
  std::vector<TVertex> fan = {{0, 0, 0.5f, 1, 0, 0, 0.25f, 0.5f},
                              {64, 0, 0.5f, 1, 1, 0, 0.25f, 0.5f},
                              {64, 64, 0.5f, 1, 1, 1, 0.25f, 0.5f},
                              {0, 64, 0.5f, 1, 0, 1, 0.25f, 0.5f}};
  TBufferId buffer = Buffer(fan.data(), fan.size() * sizeof(TVertex), format);
  TTextureId grey = Texture(1, 1, {0xFF808080});
  TTextureId orangeBlue = Texture(2, 1, {0xFFFF4000, 0xFF0040FF});
  Device->SetTexture(0, grey);
  Device->SetTextureStageState(0, TTextureStageState::ColorOp, U(TTextureOp::SelectArg1));
  Device->SetTexture(1, orangeBlue);
  // Stage 1 doubles the current grey 128 times orange: 2 * 128/255 * (255, 64, 0) gives about
  // (255, 64, 0).
  Device->SetTextureStageState(1, TTextureStageState::ColorOp, U(TTextureOp::Modulate2x));
  Device->SetTextureStageState(1, TTextureStageState::ColorArg1, TextureArg::Current);
  Device->SetTextureStageState(1, TTextureStageState::ColorArg2, TextureArg::Texture);
  Device->SetTextureStageState(1, TTextureStageState::TexCoordIndex, 1);
  Device->SetStreamSource(0, buffer, sizeof(TVertex));
  Device->SetVertexFormat(format);
  ASSERT_EQ(Device->DrawPrimitive(TPrimitiveKind::TriangleFan, 0, 2), TDeviceResult::Ok);
  TRgbImage twoStages = Frame();
  ExpectNear(twoStages, 8, 32, {255, 64, 0});
  ExpectNear(twoStages, 56, 32, {255, 64, 0});

  // Disabling stage 1 ends the stage chain after stage 0, so the same fan, drawn over the frame
  // again, shows plain grey.
  Device->SetTextureStageState(1, TTextureStageState::ColorOp, U(TTextureOp::Disable));
  ASSERT_EQ(Device->DrawPrimitive(TPrimitiveKind::TriangleFan, 0, 2), TDeviceResult::Ok);
  ExpectNear(Frame(), 56, 32, {128, 128, 128});
  Device->ReleaseBuffer(buffer);
}

TEST_F(GLGraphicsDeviceTest, DiscardReplacesAndNoOverwriteKeepsBufferContents) {
  // A fan is 4 * 20 = 80 bytes; the dynamic buffer holds two.
  const uint32_t fanBytes = 4 * sizeof(TScreenVertex);
  TBufferId buffer;
  ASSERT_EQ(Device->CreateVertexBuffer(2 * fanBytes, DeviceUsage::WriteOnly | DeviceUsage::Dynamic, ScreenFormat,
                                       TDevicePool::Default, buffer),
            TDeviceResult::Ok);
  auto red = Rectangle(0, 0, 32, 64, 0xFFFF0000);
  auto green = Rectangle(32, 0, 64, 64, 0xFF00FF00);
  auto blue = Rectangle(0, 0, 32, 32, 0xFF0000FF);
  // Discard at offset 0, then NoOverwrite at 80: the second lock must not wipe the red fan written
  // by the first.
  Write(buffer, 0, red.data(), fanBytes, DeviceLock::Discard);
  Write(buffer, fanBytes, green.data(), fanBytes, DeviceLock::NoOverwrite);
  DrawScreenFans(buffer, 0, 2);  // the red fan survived the no-overwrite write behind it
  void* contents = nullptr;
  // A no-overwrite lock of the whole buffer checks that the device's copy still holds the red
  // vertices.
  ASSERT_EQ(Device->Lock(buffer, 0, 0, contents, DeviceLock::NoOverwrite), TDeviceResult::Ok);
  EXPECT_EQ(std::memcmp(contents, red.data(), fanBytes), 0);
  ASSERT_EQ(Device->Unlock(buffer), TDeviceResult::Ok);

  // Discarding replaces the red fan with a blue one; the red draw already issued stays red.
  Write(buffer, 0, blue.data(), fanBytes, DeviceLock::Discard);
  // Only fan 0 is redrawn, in blue over the top-left quarter. The red at (16, 48) and the green
  // right half come from the first draw.
  DrawScreenFans(buffer, 0, 1);
  TRgbImage image = Frame();
  ExpectNear(image, 16, 16, {0, 0, 255});
  ExpectNear(image, 16, 48, {255, 0, 0});
  ExpectNear(image, 48, 16, {0, 255, 0});
  Device->ReleaseBuffer(buffer);
}

// Only the bytes named written reach GL: the copy's other bytes, changed
// behind the device's back here, are not sent.
TEST_F(GLGraphicsDeviceTest, AnUnlockSendsOnlyTheBytesNamedWritten) {
  const uint32_t fanBytes = 4 * sizeof(TScreenVertex);
  auto red = Rectangle(0, 0, 32, 64, 0xFFFF0000);
  auto green = Rectangle(32, 0, 64, 64, 0xFF00FF00);
  std::vector<TScreenVertex> both(red.begin(), red.end());
  both.insert(both.end(), green.begin(), green.end());
  // Fan 0 is red over the left half and fan 1 green over the right half, both uploaded whole.
  TBufferId buffer = Buffer(both.data(), 2 * fanBytes, ScreenFormat);
  void* contents = nullptr;
  ASSERT_EQ(Device->Lock(buffer, 0, 0, contents, 0), TDeviceResult::Ok);
  auto* vertices = static_cast<TScreenVertex*>(contents);
  // All eight vertices turn blue in the locked memory, but only the second fan is named below.
  for (int i = 0; i < 8; ++i) vertices[i].Color = 0xFF0000FF;
  // Names bytes 80 to 160 as written, so only the right half turns blue.
  ASSERT_EQ(Device->UnlockWritten(buffer, fanBytes, fanBytes), TDeviceResult::Ok);
  DrawScreenFans(buffer, 0, 2);
  TRgbImage image = Frame();
  ExpectNear(image, 16, 32, {255, 0, 0});  // not named: GL still has the red fan
  ExpectNear(image, 48, 32, {0, 0, 255});
  ASSERT_EQ(Device->Lock(buffer, 0, 0, contents, 0), TDeviceResult::Ok);
  ASSERT_EQ(Device->UnlockWritten(buffer, 0, 0), TDeviceResult::Ok);  // nothing written: nothing sent
  DrawScreenFans(buffer, 0, 1);
  // Redrawing fan 0 still shows red, though the locked memory holds blue vertices there.
  ExpectNear(Frame(), 16, 32, {255, 0, 0});
  Device->ReleaseBuffer(buffer);
}

// A packed 16-bit texture samples the same values in whatever internal format
// the device keeps it.
TEST_F(GLGraphicsDeviceTest, PackedTexturesSampleTheirOwnValues) {
  struct TCase {
    TDeviceFormat Format;
    uint16_t Texel;
    TRgb Expected;
  };
  // Each texel is 16 bits in its own layout. 0xF0F8 in A4R4G4B4 has red 0, green 15 and blue 8,
  // expanding to 255 and 0x88 = 136. 0xF81F in R5G6B5 is full red and full blue. 0x83E0 in
  // A1R5G5B5 is full green with the alpha bit set.
  const TCase cases[] = {
      {TDeviceFormat::A4R4G4B4, 0xF0F8, {0, 255, 136}},
      {TDeviceFormat::R5G6B5, 0xF81F, {255, 0, 255}},
      {TDeviceFormat::A1R5G5B5, 0x83E0, {0, 255, 0}},
  };
  for (const TCase& c : cases) {
    TTextureId texture;
    // One level of 1 x 1; the two bytes are copied in host byte order.
    ASSERT_EQ(Device->CreateTexture(1, 1, 1, 0, c.Format, TDevicePool::Managed, texture), TDeviceResult::Ok);
    TLockedRect locked;
    ASSERT_EQ(Device->LockRect(texture, 0, locked, 0), TDeviceResult::Ok);
    std::memcpy(locked.Bits, &c.Texel, 2);
    ASSERT_EQ(Device->UnlockRect(texture, 0), TDeviceResult::Ok);
    Device->SetTexture(0, texture);
    Device->SetTextureStageState(0, TTextureStageState::ColorOp, U(TTextureOp::SelectArg1));
    Device->SetTextureStageState(0, TTextureStageState::ColorArg1, TextureArg::Texture);
    Device->SetTextureStageState(0, TTextureStageState::AlphaOp, U(TTextureOp::SelectArg1));
    // Alpha comes from the opaque vertex colour, so the texel's own alpha cannot change the
    // result.
    Device->SetTextureStageState(0, TTextureStageState::AlphaArg1, TextureArg::Diffuse);
    DrawTexturedRect(0, 64, 1);
    // A tolerance of 2 still tells 136 apart from its 4-bit neighbours, 119 and 153.
    ExpectNear(Frame(), 32, 32, c.Expected, 2);
    Device->SetTexture(0, TTextureId::None);
    Device->ReleaseTexture(texture);
  }
}

TEST(GLTextureFormats, ASoftwareRasteriserGetsWideFormatsOfTheSameBase) {
  // Packed formats map to the 8-bit-per-channel format of the same base: RGB ones to GL_RGB8 and
  // those with alpha to GL_RGBA8.
  EXPECT_EQ(WideInternalFormat(GL_RGB5), GL_RGB8);
  EXPECT_EQ(WideInternalFormat(GL_RGB4), GL_RGB8);
  EXPECT_EQ(WideInternalFormat(GL_RGBA4), GL_RGBA8);
  EXPECT_EQ(WideInternalFormat(GL_RGB5_A1), GL_RGBA8);
  // Alpha and luminance textures combine differently from RGBA ones: kept.
  for (GLint kept : {GL_ALPHA8, GL_LUMINANCE8, GL_LUMINANCE8_ALPHA8, GL_RGBA8})
    EXPECT_EQ(WideInternalFormat(kept), kept);
  struct TCase {
    const char* Renderer;
    bool Software;
  };
  // The first three renderer strings count as software, the two hardware ones do not, and a null
  // string counts as not software.
  for (const TCase& c : {TCase{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, TCase{"softpipe", true},
                         TCase{"Software Rasterizer", true}, TCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                         TCase{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, TCase{nullptr, false}})
    EXPECT_EQ(IsSoftwareRenderer(c.Renderer), c.Software) << (c.Renderer ? c.Renderer : "none");
}

TEST_F(GLGraphicsDeviceTest, LostDeviceResetsOnceDefaultPoolBuffersAreReleased) {
  // The texture is managed and the buffer is in the default pool, so only the buffer must be
  // released before Reset.
  TTextureId texture = Texture(1, 1, {0xFF3366CC});
  auto fan = Rectangle(0, 0, 64, 64, 0xFFFFFFFF);
  TBufferId buffer = Buffer(fan.data(), sizeof fan, ScreenFormat);

  // SimulateDeviceLoss belongs to the GL device, hence the cast to the concrete type.
  static_cast<TGLGraphicsDevice&>(*Device).SimulateDeviceLoss();
  EXPECT_EQ(Device->Present(), TDeviceResult::DeviceLost);
  // After the lost Present, the level already reads DeviceNotReset rather than DeviceLost.
  EXPECT_EQ(Device->TestCooperativeLevel(), TDeviceResult::DeviceNotReset);
  EXPECT_EQ(Device->DrawPrimitive(TPrimitiveKind::TriangleFan, 0, 2), TDeviceResult::Ok);  // ignored while lost
  // Reset refuses with InvalidCall while the default-pool buffer lives; the managed texture does
  // not block it.
  EXPECT_EQ(Device->Reset(Parameters()), TDeviceResult::InvalidCall);
  Device->ReleaseBuffer(buffer);
  ASSERT_EQ(Device->Reset(Parameters()), TDeviceResult::Ok);
  EXPECT_EQ(Device->TestCooperativeLevel(), TDeviceResult::Ok);

  // The managed texture came back with its texels; states are back to their defaults.
  buffer = Buffer(fan.data(), sizeof fan, ScreenFormat);
  Device->Clear(ClearFlags::Target, Background, 1, 0);
  Device->SetTexture(0, texture);
  // Only ColorOp is set, so the rest of stage 0 comes from the defaults that Reset restored. White
  // vertices times the texel give the texel's own 0x33, 0x66, 0xCC.
  Device->SetTextureStageState(0, TTextureStageState::ColorOp, U(TTextureOp::Modulate));
  Device->SetStreamSource(0, buffer, sizeof(TScreenVertex));
  Device->SetVertexFormat(ScreenFormat);
  ASSERT_EQ(Device->DrawPrimitive(TPrimitiveKind::TriangleFan, 0, 2), TDeviceResult::Ok);
  ExpectNear(Frame(), 32, 32, {0x33, 0x66, 0xCC});
  EXPECT_EQ(Device->Present(), TDeviceResult::Ok);
  Device->ReleaseBuffer(buffer);
}

TEST_F(GLGraphicsDeviceTest, BlendsVerticesBetweenWorldMatricesByWeight) {
  // A quad on the left half whose left corners (weight 1) follow the first
  // world matrix and whose right corners (weight 0) follow the second, which
  // moves them to the right edge: the quad stretches over the whole width.
  struct TVertex {
    float X, Y, Z, Weight;
    uint32_t Color;
  };
  // XyzB1 puts one blend-weight float after the position, as in TVertex.
  const uint32_t format = VertexBits::XyzB1 | VertexBits::Diffuse;
  std::vector<TVertex> fan = {{-10, 10, 10, 1, 0xFFFFFF00},
                              {0, 10, 10, 0, 0xFFFFFF00},
                              {0, -10, 10, 0, 0xFFFFFF00},
                              {-10, -10, 10, 1, 0xFFFFFF00}};
  TBufferId buffer = Buffer(fan.data(), fan.size() * sizeof(TVertex), format);
  TDeviceMatrix moved = TDeviceMatrix::Identity();
  // Row vectors keep the translation in row 3, so World1 moves x by +10.
  moved.M[3][0] = 10;
  Device->SetTransform(TTransformKind::Projection, Projection());
  Device->SetTransform(TTransformKind::World1, moved);
  // Lighting is off, so the yellow vertex colour reaches the frame unchanged.
  Device->SetRenderState(TRenderState::Lighting, 0);
  // With VertexBlend 1, each vertex mixes the world matrix by its weight and World1 by 1 - weight.
  // The left corners (weight 1) stay at x -10, the left edge. The right corners (weight 0) move
  // from 0 to 10, which at z 10 is the right edge.
  Device->SetRenderState(TRenderState::VertexBlend, 1);
  Device->SetTextureStageState(0, TTextureStageState::ColorOp, U(TTextureOp::SelectArg1));
  Device->SetTextureStageState(0, TTextureStageState::ColorArg1, TextureArg::Diffuse);
  Device->SetStreamSource(0, buffer, sizeof(TVertex));
  Device->SetVertexFormat(format);
  ASSERT_EQ(Device->DrawPrimitive(TPrimitiveKind::TriangleFan, 0, 2), TDeviceResult::Ok);
  TRgbImage image = Frame();
  ExpectNear(image, 4, 32, {255, 255, 0});
  ExpectNear(image, 60, 32, {255, 255, 0});
  Device->ReleaseBuffer(buffer);
}

TEST_F(GLGraphicsDeviceTest, AnswersFormatChecksForTexturesAndDepthBuffers) {
  struct TCase {
    uint32_t Usage;
    TDeviceFormat Format;
    bool Supported;
  };
  // Plain textures in A8R8G8B8, R5G6B5, A4R4G4B4 and L8 are accepted, and P8, V8U8 and D16 as a
  // plain texture are refused. With depth-stencil usage the two depth formats pass and A8R8G8B8
  // fails. Render-target usage is refused even for A8R8G8B8.
  const TCase cases[] = {
      {0, TDeviceFormat::A8R8G8B8, true},        {0, TDeviceFormat::R5G6B5, true},
      {0, TDeviceFormat::A4R4G4B4, true},        {0, TDeviceFormat::L8, true},
      {0, TDeviceFormat::P8, false},             {0, TDeviceFormat::V8U8, false},
      {0, TDeviceFormat::D16, false},            {DeviceUsage::DepthStencil, TDeviceFormat::D24S8, true},
      {DeviceUsage::DepthStencil, TDeviceFormat::D16, true},
      {DeviceUsage::DepthStencil, TDeviceFormat::A8R8G8B8, false},
      {DeviceUsage::RenderTarget, TDeviceFormat::A8R8G8B8, false},
  };
  for (const TCase& each : cases) {
    TDeviceResult result = System->CheckDeviceFormat(0, TDeviceType::Hardware, TDeviceFormat::X8R8G8B8, each.Usage,
                                                     TResourceKind::Texture, each.Format);
    // Only success or failure is compared, not the exact result code.
    EXPECT_EQ(Succeeded(result), each.Supported)
        << "format " << U(each.Format) << " usage " << each.Usage;
  }
  TDisplayMode mode;
  ASSERT_EQ(System->GetAdapterDisplayMode(0, mode), TDeviceResult::Ok);
  EXPECT_GT(mode.Width, 0u);
  TDeviceCaps caps;
  ASSERT_EQ(Device->GetDeviceCaps(caps), TDeviceResult::Ok);
  // The two-stage test above needs at least two blend stages.
  EXPECT_GE(caps.MaxTextureBlendStages, 2u);
  EXPECT_EQ(caps.MaxActiveLights, MaxDeviceLights);
}

// A state reaches GL only when it changes. These sequences change states,
// restore them and change them again between draws, and disturb GL behind
// the states' back: clears, texture uploads, a texture made again, a lost context.
TEST_F(GLGraphicsDeviceTest, StatesChangedRestoredAndChangedAgainReachEachDraw) {
  TTextureId grey = Texture(1, 1, {0xFF808080});
  TTextureId orange = Texture(1, 1, {0xFFFF8000});
  struct TColumn {
    TTextureId Texture;
    TTextureOp Op;
    bool Blend;  // by the vertices' alpha of one half, over the background
    TRgb Expected;
  };
  // The vertices are 0x80FFFFFF. Grey modulated twice gives 2 * 128 = 255 and once gives 128;
  // orange gives (255, 255, 0) twice and (255, 128, 0) once. Blended at alpha 128 over the
  // background, grey 128 becomes about 0.5 * 128 + 0.5 * 32 = 80. Neighbouring columns switch
  // texture, op and blending back and forth, so each draw meets states just restored.
  const TColumn columns[] = {{grey, TTextureOp::Modulate2x, false, {255, 255, 255}},
                             {grey, TTextureOp::Modulate, false, {128, 128, 128}},
                             {orange, TTextureOp::Modulate2x, false, {255, 255, 0}},
                             {grey, TTextureOp::Modulate2x, false, {255, 255, 255}},
                             {grey, TTextureOp::Modulate, true, {80, 80, 80}},
                             {orange, TTextureOp::Modulate, false, {255, 128, 0}},
                             {grey, TTextureOp::Modulate, true, {80, 80, 80}},
                             {grey, TTextureOp::Modulate2x, false, {255, 255, 255}}};
  Device->SetRenderState(TRenderState::SrcBlend, U(TBlend::SrcAlpha));
  Device->SetRenderState(TRenderState::DestBlend, U(TBlend::InvSrcAlpha));
  // The 80 of the blended columns shows that the second alpha argument is the vertex alpha.
  Device->SetTextureStageState(0, TTextureStageState::AlphaOp, U(TTextureOp::SelectArg2));
  // Eight columns of 8 pixels, each checked at its centre: x 4, 12, up to 60.
  const float width = static_cast<float>(Size) / std::size(columns);
  for (size_t i = 0; i < std::size(columns); ++i) {
    Device->SetTexture(0, columns[i].Texture);
    Device->SetTextureStageState(0, TTextureStageState::ColorOp, U(columns[i].Op));
    Device->SetRenderState(TRenderState::AlphaBlendEnable, columns[i].Blend);
    DrawTexturedRect(width * static_cast<float>(i), width * static_cast<float>(i + 1), 1, 0x80FFFFFF);
  }
  TRgbImage image = Frame();
  for (size_t i = 0; i < std::size(columns); ++i)
    ExpectNear(image, static_cast<uint32_t>(width * (static_cast<float>(i) + 0.5f)), 32, columns[i].Expected);
}

TEST_F(GLGraphicsDeviceTest, SamplingFollowsEachTextureAndStartsAfreshForATextureMadeAgain) {
  // Rectangles whose u runs 0..2 over 32 pixels: wrapped they show the two
  // texels twice, clamped the second texel fills the second half.
  const std::vector<uint32_t> redGreen = {0xFFFF0000, 0xFF00FF00};
  const TRgb red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255}, yellow = {255, 255, 0};
  TTextureId first = Texture(2, 1, redGreen);
  TTextureId second = Texture(2, 1, {0xFF0000FF, 0xFFFFFF00});
  // Sets only AddressU, the direction that u runs along.
  auto address = [this](TTextureAddress mode) {
    Device->SetTextureStageState(0, TTextureStageState::AddressU, U(mode));
  };
  // Reads a new frame and checks the centres of four 8-pixel quarters starting at left.
  auto expectQuarters = [this](uint32_t left, std::array<TRgb, 4> expected) {
    TRgbImage image = Frame();
    for (uint32_t i = 0; i < 4; ++i) ExpectNear(image, left + 8 * i + 4, 32, expected[i]);
  };
  Device->SetTextureStageState(0, TTextureStageState::ColorOp, U(TTextureOp::SelectArg1));

  Device->SetTexture(0, first);
  address(TTextureAddress::Clamp);
  // Clamped, u 0..1 over pixels 0 to 16 shows both texels, and u past 1 keeps the green texel:
  // red, green, green, green.
  DrawTexturedRect(0, 32, 2);
  Device->SetTexture(0, second);
  address(TTextureAddress::Wrap);
  // Wrapped, u 0..2 repeats blue | yellow twice over pixels 32 to 64.
  DrawTexturedRect(32, 64, 2);
  expectQuarters(0, {red, green, green, green});
  expectQuarters(32, {blue, yellow, blue, yellow});

  // The first texture takes the stage's address mode, though the unit had it already.
  Device->SetTexture(0, first);
  // AddressU is still Wrap from the last call, so the first texture now repeats although it was
  // clamped when last drawn.
  DrawTexturedRect(0, 32, 2);
  expectQuarters(0, {red, green, red, green});

  // Clamped last, then released: a texture made afterwards, which GL may give
  // the same name, is clamped too.
  address(TTextureAddress::Clamp);
  // Drawn clamped once more, so clamp is the first texture's last sampling state when it is
  // released.
  DrawTexturedRect(0, 32, 2);
  Device->SetTexture(0, TTextureId::None);
  Device->ReleaseTexture(first);
  TTextureId again = Texture(2, 1, redGreen);
  Device->SetTexture(0, again);
  // Draws over the wrapped second texture's half; the new texture must show clamped.
  DrawTexturedRect(32, 64, 2);
  expectQuarters(32, {red, green, green, green});
}

TEST_F(GLGraphicsDeviceTest, MaterialAndLightReachGLAfterColourTrackingAndRestoring) {
  // Four quads side by side at depth 10, lit head-on by light 0 through a
  // half-grey material. The second takes its diffuse colour from its red
  // vertices; the others have none, so the third shows the material's own
  // colour again. The light turns green for the fourth, and white again for
  // the first, drawn once more.
  struct TLitVertex {
    float X, Y, Z, NX, NY, NZ;
    uint32_t Color;
  };
  struct TPlainVertex {
    float X, Y, Z, NX, NY, NZ;
  };
  const uint32_t litFormat = VertexBits::Xyz | VertexBits::Normal;
  std::vector<TLitVertex> coloured;
  std::vector<TPlainVertex> plain;
  for (int quad = 0; quad < 4; ++quad) {
    // Quads 5 units wide at z 10: x -10, -5, 0 and 5 land on pixels 0, 16, 32 and 48.
    float left = -10 + 5 * static_cast<float>(quad), right = left + 5;
    for (auto [x, y] : {std::pair{left, 10.0f}, {right, 10.0f}, {right, -10.0f}, {left, -10.0f}}) {
      coloured.push_back({x, y, 10, 0, 0, -1, 0xFFFF0000});
      plain.push_back({x, y, 10, 0, 0, -1});
    }
  }
  const uint32_t colouredFormat = litFormat | VertexBits::Diffuse;
  TBufferId colouredBuffer = Buffer(coloured.data(), coloured.size() * sizeof(TLitVertex), colouredFormat);
  TBufferId plainBuffer = Buffer(plain.data(), plain.size() * sizeof(TPlainVertex), litFormat);
  TDeviceLight light = LightHeadOnThroughHalfGrey();
  auto draw = [this](TBufferId buffer, uint32_t stride, uint32_t format, uint32_t quad) {
    Device->SetStreamSource(0, buffer, stride);
    Device->SetVertexFormat(format);
    ASSERT_EQ(Device->DrawPrimitive(TPrimitiveKind::TriangleFan, 4 * quad, 2), TDeviceResult::Ok);
  };
  draw(plainBuffer, sizeof(TPlainVertex), litFormat, 0);
  // The red vertex colour takes the place of the material's diffuse colour: full red with the
  // light at 1, not half of it.
  draw(colouredBuffer, sizeof(TLitVertex), colouredFormat, 1);
  // Vertices without colour must bring back the material's own half grey: 128.
  draw(plainBuffer, sizeof(TPlainVertex), litFormat, 2);
  light.Diffuse = {0, 1, 0, 1};
  Device->SetLight(0, light);
  // A green light through the half-grey material gives (0, 128, 0).
  draw(plainBuffer, sizeof(TPlainVertex), litFormat, 3);
  light.Diffuse = {1, 1, 1, 1};
  Device->SetLight(0, light);
  // Redrawing quad 0 with the light white again must give grey; green there would mean the
  // restored light never reached GL.
  draw(plainBuffer, sizeof(TPlainVertex), litFormat, 0);

  TRgbImage image = Frame();
  ExpectNear(image, 8, 32, {128, 128, 128});
  ExpectNear(image, 24, 32, {255, 0, 0});
  ExpectNear(image, 40, 32, {128, 128, 128});
  ExpectNear(image, 56, 32, {0, 128, 0});
  for (TBufferId buffer : {colouredBuffer, plainBuffer}) Device->ReleaseBuffer(buffer);
}

TEST_F(GLGraphicsDeviceTest, ClearsAndTextureUploadsLeaveDrawStatesInPlace) {
  // A clear writes every channel; the next draw writes red only again.
  auto white = Rectangle(0, 0, 64, 64, 0xFFFFFFFF);
  TBufferId buffer = Buffer(white.data(), sizeof white, ScreenFormat);
  // Masking writes to red only makes white over the background come out as (255, 32, 32).
  Device->SetRenderState(TRenderState::ColorWriteEnable, ColorWrite::Red);
  DrawScreenFans(buffer, 0, 1);
  // The clear must write all channels despite the mask, and the draw after it must be masked to
  // red again.
  ASSERT_EQ(Device->Clear(ClearFlags::Target, Background, 1, 0), TDeviceResult::Ok);
  ExpectNear(Frame(), 32, 32, Rgb(Background));
  DrawScreenFans(buffer, 0, 1);
  ExpectNear(Frame(), 32, 32, {255, 0x20, 0x20});
  // 0xF re-enables all four channels.
  Device->SetRenderState(TRenderState::ColorWriteEnable, 0xF);
  Device->ReleaseBuffer(buffer);

  // Making a texture or uploading texels into another one binds that texture
  // for the moment; the stage goes on sampling its own, with its new texels.
  TTextureId drawn = Texture(1, 1, {0xFF808080});
  TTextureId other = Texture(1, 1, {0xFF00FF00});
  Device->SetTexture(0, drawn);
  Device->SetTextureStageState(0, TTextureStageState::ColorOp, U(TTextureOp::SelectArg1));
  Device->SetTextureStageState(0, TTextureStageState::ColorArg1, TextureArg::Texture);
  DrawTexturedRect(0, 64, 1);
  // The new texture is never filled or bound. Only its creation touches GL, and the stage must
  // still sample the grey texture afterwards.
  TTextureId made;
  ASSERT_EQ(Device->CreateTexture(1, 1, 1, 0, TDeviceFormat::A8R8G8B8, TDevicePool::Managed, made), TDeviceResult::Ok);
  DrawTexturedRect(0, 20, 1);
  auto upload = [this](TTextureId texture, uint32_t texel) {
    TLockedRect locked;
    ASSERT_EQ(Device->LockRect(texture, 0, locked, 0), TDeviceResult::Ok);
    *static_cast<uint32_t*>(locked.Bits) = texel;
    ASSERT_EQ(Device->UnlockRect(texture, 0), TDeviceResult::Ok);
  };
  // New texels in the other texture must not make the stage sample it, so pixels 20 to 40 stay
  // grey.
  upload(other, 0xFFFF0000);
  DrawTexturedRect(20, 40, 1);
  // New texels in the bound texture do show: blue from pixel 40 on.
  upload(drawn, 0xFF0000FF);
  DrawTexturedRect(40, 64, 1);
  TRgbImage image = Frame();
  ExpectNear(image, 10, 32, {128, 128, 128});
  ExpectNear(image, 30, 32, {128, 128, 128});
  ExpectNear(image, 52, 32, {0, 0, 255});
}

TEST_F(GLGraphicsDeviceTest, StatesSentBeforeALostContextReachTheNewOne) {
  // Half-transparent vertices blended over the background, with a clamped
  // red | green texture whose u runs 0..2: before the loss and after Reset.
  TTextureId texture = Texture(2, 1, {0xFFFF0000, 0xFF00FF00});
  auto drawBlendedClamped = [&] {
    // Each run starts from a cleared frame, so the same two pixels are checked both times.
    Device->Clear(ClearFlags::Target, Background, 1, 0);
    Device->SetTexture(0, texture);
    Device->SetTextureStageState(0, TTextureStageState::AddressU, U(TTextureAddress::Clamp));
    Device->SetTextureStageState(0, TTextureStageState::AlphaOp, U(TTextureOp::SelectArg2));
    Device->SetRenderState(TRenderState::AlphaBlendEnable, 1);
    Device->SetRenderState(TRenderState::SrcBlend, U(TBlend::SrcAlpha));
    Device->SetRenderState(TRenderState::DestBlend, U(TBlend::InvSrcAlpha));
    DrawTexturedRect(0, 64, 2, 0x80FFFFFF);
    TRgbImage image = Frame();
    // Red at half alpha over the background is about 0.5 * 255 + 0.5 * 32 = 144, and green and
    // blue are 0.5 * 32 = 16. At x 8, u is 0.25, the red texel; at x 56, u is 1.75, clamped to the
    // green one.
    ExpectNear(image, 8, 32, {144, 16, 16});
    ExpectNear(image, 56, 32, {16, 144, 16});
  };
  drawBlendedClamped();
  // After the loss and Reset, the lambda sets the same states again, and they must reach the new
  // context though they equal what was sent before the loss.
  static_cast<TGLGraphicsDevice&>(*Device).SimulateDeviceLoss();
  ASSERT_EQ(Device->Reset(Parameters()), TDeviceResult::Ok);
  drawBlendedClamped();
}

}  // namespace
