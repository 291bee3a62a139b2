// The device-independent renderer: projection, camera, point projection,
// aspect, format fallback, the material registry and window events.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/pixels/pixel_format.h"
#include "engine/render/material.h"
#include "render/fake_renderer_fixture.h"

namespace {

// Float pi, so that expected angles compare exactly against the float fields they are stored in.
constexpr float kPi = std::numbers::pi_v<float>;

class RendererViewTest : public FakeRendererTest {
 protected:
  // The 1e-3 tolerance absorbs float rounding from the matrix products, since the expected values
  // are computed by hand.
  void ExpectVector(const TVector4& actual, float x, float y, float z, float w) {
    EXPECT_NEAR(actual.X, x, 1e-3f);
    EXPECT_NEAR(actual.Y, y, 1e-3f);
    EXPECT_NEAR(actual.Z, z, 1e-3f);
    EXPECT_NEAR(actual.W, w, 1e-3f);
  }
};

TEST_F(RendererViewTest, ProjectionMatrixAndProjectedPoints) {
  // Field of view pi/2 gives 1/tan(pi/4) = 1 on the diagonal, and the aspect 0.75 scales Y;
  // far/(far - near) = 1010/1000 = 1.01 and -near x 1.01 = -10.1 map depth, while p[2][3] = 1 and
  // p[3][3] = 0 copy view Z into W.
  Renderer->SetProjection(kPi / 2, 0.75f, 10, 1010);
  const TMatrix4& p = Renderer->ProjectionMatrix;
  EXPECT_NEAR(p[0][0], 1, 1e-6f);
  EXPECT_NEAR(p[1][1], 0.75f, 1e-6f);
  EXPECT_NEAR(p[2][2], 1.01f, 1e-6f);
  EXPECT_NEAR(p[3][2], -10.1f, 1e-4f);
  EXPECT_EQ(p[2][3], 1);
  EXPECT_EQ(p[3][3], 0);

  // 641 / 2 = 320 and 480 / 2 = 240 are the half-widths used below; an odd width shows that the
  // fraction is dropped.
  Renderer->View.ViewportWidth = 641;  // halves are taken with integer division
  Renderer->View.ViewportHeight = 480;
  TVector4 screen;
  // x' = 50, y' = 25 * 0.75, z' = 100 * 1.01 - 10.1, w' = 100.
  Renderer->ProjectPoint(screen, {50, 25, 100});
  // X and Y are divided by W and mapped to pixels with Y pointing down: 320 x 0.5 + 320 = 480 and
  // 240 - 240 x 0.1875 = 195, while Z and W stay in clip space (90.9 and 100).
  ExpectVector(screen, 320 * 0.5f + 320, 240 - 240 * 0.1875f, 90.9f, 100);

  // A point in the camera plane projects with W = -0.000001.
  Renderer->ProjectPoint(screen, {1, 0, 0});
  // Dividing X = 1 by that tiny W and scaling by 320 throws the point far to the left, below -1e6.
  EXPECT_EQ(screen.W, -0.000001f);
  EXPECT_LT(screen.X, -1e6f);
}

TEST_F(RendererViewTest, CameraBuildsTheViewMatrixFromPositionYawAndPitch) {
  Renderer->SetProjection(kPi / 2, 1, 10, 1010);
  TCamera camera{10, 20, 30, kPi / 2, 0, kPi / 2, 0};
  Renderer->SetCamera(camera);
  // Yaw pi/2 looks along +X: a point 100 units east of the camera lies 100 ahead.
  TVector4 view = TransformPoint(Renderer->ViewMatrix, {110, 20, 30});
  ExpectVector(view, 0, 0, 100, 1);
  // The combined matrix follows the view.
  TVector4 clip = TransformPoint(Renderer->View.ViewProjection, {110, 20, 30});
  // Clip Z is the view depth 100 x 1.01 - 10.1 = 90.9, and W takes the view depth 100.
  ExpectVector(clip, 0, 0, 100 * 1.01f - 10.1f, 100);

  // Pitch -pi/2 looks straight down.
  camera = {0, 50, 0, kPi / 2, -kPi / 2, 0, 0};
  Renderer->SetCamera(camera);
  view = TransformPoint(Renderer->ViewMatrix, {0, 0, 0});
  // The camera stands 50 above the origin, so looking down puts the origin 50 ahead.
  ExpectVector(view, 0, 0, 50, 1);
  EXPECT_EQ(Renderer->View.Camera.Pitch, -kPi / 2);
}

TEST_F(RendererViewTest, CameraWithAnotherFieldOfViewRebuildsTheProjection) {
  Renderer->SetProjection(kPi / 2, 1, 10, 1010);
  Renderer->SetCamera({0, 0, 0, kPi / 3, 0, 0, 0});
  EXPECT_EQ(Renderer->View.FieldOfView, kPi / 3);
  // 1 / tan(pi/6), half the new field of view, is about 1.732.
  EXPECT_NEAR(Renderer->ProjectionMatrix[0][0], 1 / std::tan(kPi / 6), 1e-5f);
}

TEST_F(RendererViewTest, AspectFactorScalesTheAspect) {
  Renderer->View.Aspect = 1.5f;
  // Factors do not compound: 0.5 after 2 gives 1.5 x 0.5 = 0.75, not 3 x 0.5 = 1.5.
  Renderer->SetAspectFactor(2);
  EXPECT_FLOAT_EQ(Renderer->View.Aspect, 3);
  Renderer->SetAspectFactor(0.5f);
  EXPECT_FLOAT_EQ(Renderer->View.Aspect, 0.75f);
}

TEST_F(RendererViewTest, FormatFallbackFollowsTheRowOfTheFormat) {
  // With only R5G6B5 on the device, the rows of the 24- and 32-bit formats all end up at it; 0
  // stands for no usable format.
  System->Script.SupportedFormats = {TDeviceFormat::R5G6B5};
  EXPECT_EQ(Renderer->FindSupportedFormat(pixel_format::R8G8B8, format_usage::Texture), pixel_format::R5G6B5);
  EXPECT_EQ(Renderer->FindSupportedFormat(pixel_format::B8G8R8, format_usage::Texture), pixel_format::R5G6B5);
  EXPECT_EQ(Renderer->FindSupportedFormat(pixel_format::A8R8G8B8, format_usage::Texture), pixel_format::R5G6B5);
  // L8 has no fallback row.
  EXPECT_EQ(Renderer->FindSupportedFormat(pixel_format::L8, format_usage::Texture), 0);
  // The row of X4R4G4B4 ends with A4R4G4B4; the row of A1R5G5B5 does not hold it.
  System->Script.SupportedFormats = {TDeviceFormat::A4R4G4B4};
  EXPECT_EQ(Renderer->FindSupportedFormat(pixel_format::X4R4G4B4, format_usage::Texture), pixel_format::A4R4G4B4);
  System->Script.SupportedFormats = {TDeviceFormat::A8};
  // A8 is supported, but the A1R5G5B5 row reaches neither it nor A4R4G4B4, so the answer is 0.
  EXPECT_EQ(Renderer->FindSupportedFormat(pixel_format::A1R5G5B5, format_usage::Texture), 0);
}

TEST_F(RendererViewTest, EngineOnlyFormatsAreRefusedWithoutAskingTheDevice) {
  System->Script.Calls.clear();
  EXPECT_FALSE(Renderer->IsFormatSupported(pixel_format::B8G8R8, format_usage::Texture));
  EXPECT_FALSE(Renderer->IsFormatSupported(pixel_format::A8R8G8B8, format_usage::DepthStencil));
  EXPECT_TRUE(System->Script.Calls.empty());
  // A depth format that is a device format goes through to the fake device and is accepted.
  EXPECT_TRUE(Renderer->IsFormatSupported(pixel_format::D16, format_usage::DepthStencil));
}

TEST_F(RendererViewTest, MaterialRegistryKeepsNamesUnique) {
  // A new renderer holds one material, "Default", and lookup is case-sensitive, so "default" finds
  // nothing.
  ASSERT_EQ(Renderer->MaterialCount(), 1);
  TMaterial* standard = Renderer->FindMaterial("Default");
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(Renderer->FindMaterial("default"), nullptr);

  TMaterial* rock = Renderer->AddMaterial(std::make_unique<TMaterial>("Rock", Renderer.get()));
  // A second "Rock" is not added: the call returns the material already registered and the count
  // stays 2.
  EXPECT_EQ(Renderer->AddMaterial(std::make_unique<TMaterial>("Rock", Renderer.get())), rock);
  EXPECT_EQ(Renderer->MaterialCount(), 2);

  // Removing a name that is not registered changes nothing.
  Renderer->RemoveMaterial("Sand");
  EXPECT_EQ(Renderer->MaterialCount(), 2);
  Renderer->RemoveMaterial("Default");
  ASSERT_EQ(Renderer->MaterialCount(), 1);
  // Removing the first material moves the remaining one down to index 0.
  EXPECT_EQ(Renderer->Materials[0].get(), rock);
}

TEST_F(RendererViewTest, SizeEventsSetTheAspectUnlessTheHeightIsZero) {
  // Size events are handled only once a device is running; a height of 0 leaves the aspect alone,
  // and 800 / 400 gives 2.
  ASSERT_EQ(Renderer->StartDevice(&Window, 640, 480, 32, true, 16, true, 0), start_result::Ok);
  Renderer->View.Aspect = 1.25f;
  Renderer->HandleEvent(renderer_event::Size, 300, 0);
  EXPECT_FLOAT_EQ(Renderer->View.Aspect, 1.25f);
  Renderer->HandleEvent(renderer_event::Size, 800, 400);
  EXPECT_FLOAT_EQ(Renderer->View.Aspect, 2);
}

TEST_F(RendererViewTest, SizeEventsInAWindowRestoreTheDeviceForTheNewClientArea) {
  // In a window the new aspect is the client ratio times the factor, 800 / 400 x 2 = 4, and the
  // viewport takes the client size.
  ASSERT_EQ(StartWindowed(), start_result::Ok);
  Renderer->SetAspectFactor(2);
  Window.Client = {0, 0, 800, 400};
  Renderer->HandleEvent(renderer_event::Size, 800, 400);
  EXPECT_FLOAT_EQ(Renderer->View.Aspect, 4);
  EXPECT_EQ(Renderer->View.ViewportWidth, 800);
  EXPECT_EQ(Renderer->View.ViewportHeight, 400);
}

TEST_F(RendererViewTest, EventsAreIgnoredWithoutADevice) {
  // No StartDevice here: the aspect keeps its 1.25 and Activate does not set Active.
  Renderer->View.Aspect = 1.25f;
  Renderer->HandleEvent(renderer_event::Size, 800, 400);
  Renderer->HandleEvent(renderer_event::Activate, 0, 0);
  EXPECT_FLOAT_EQ(Renderer->View.Aspect, 1.25f);
  EXPECT_FALSE(Renderer->Active);
}

}  // namespace
