// The back end's device life on the recording fake: starting in the modes
// asked for, refusing what cannot work, and coming back from a lost device
// with every stored state.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "engine/render/render_streams.h"
#include "render/fake_renderer_fixture.h"
#include "render/render_test_support.h"

namespace {

// Casts enums and other values to uint32_t so they compare with stored render-state values.
constexpr uint32_t U(auto value) { return static_cast<uint32_t>(value); }

using DX8DeviceTest = FakeRendererTest;

TEST_F(DX8DeviceTest, WithoutAGraphicsSystemTheRendererHasNoBackEnd) {
  // Without a graphics system, the renderer stays NoBackEnd and any start fails. The fixture's own
  // renderer is untouched and stays NoDevice.
  TDX8Renderer renderer(&Resources, nullptr, nullptr, Clock);
  EXPECT_EQ(renderer.RendererState, renderer_state::NoBackEnd);
  EXPECT_EQ(renderer.StartDevice(&Window, 640, 480, 32, false, 16, true, 0), start_result::Failed);
  EXPECT_EQ(Renderer->RendererState, renderer_state::NoDevice);
}

TEST_F(DX8DeviceTest, WindowedStartTakesTheClientAreaAndDisplayFormat) {
  // The windowed start takes a 640×480 client area and the fake's X8R8G8B8 display format.
  ASSERT_EQ(StartWindowed(), start_result::Ok);
  EXPECT_EQ(Renderer->RendererState, renderer_state::DeviceReady);
  EXPECT_TRUE(Renderer->Active);
  EXPECT_EQ(Renderer->View.ViewportWidth, 640);
  EXPECT_EQ(Renderer->View.ViewportHeight, 480);
  EXPECT_EQ(Renderer->DisplayFormat, pixel_format::X8R8G8B8);
  // The Lights vector is sized to the eight light slots the device reports.
  EXPECT_EQ(Renderer->LightSlots, 8);
  EXPECT_EQ(Renderer->Lights.size(), 8u);
  EXPECT_EQ(Renderer->MaxTextureWidth, 2048);
  const TPresentParameters& parameters = Device().Parameters();
  EXPECT_TRUE(parameters.Windowed);
  EXPECT_EQ(parameters.SwapEffect, TSwapEffect::Flip);
  EXPECT_EQ(parameters.AutoDepthStencilFormat, TDeviceFormat::D16);
  EXPECT_EQ(States().Get(TRenderState::NormalizeNormals), 1u);
  // The window is shown exactly once during the start.
  EXPECT_EQ(Window.ShowCommands, std::vector<int32_t>{show_command::Show});
}

TEST_F(DX8DeviceTest, AWindowWaitsForTheRetraceWhenThatKeepsToTheFrameRateLimit) {
  struct TCase {
    uint32_t Limit, Refresh, Interval;
  };
  // The interval is Default, which waits for the retrace, when the limit is at or below the
  // refresh rate, as with 30 at 60. It is Immediate when there is no limit or the limit is above
  // the refresh rate, as with 61 at 60. A refresh rate of 0 counts as 60, so 60 waits and 75 does
  // not.
  const TCase cases[] = {
      {0, 60, PresentInterval::Immediate},  // no limit
      {60, 60, PresentInterval::Default},   {30, 60, PresentInterval::Default},
      {61, 60, PresentInterval::Immediate}, {100, 144, PresentInterval::Default},
      {60, 0, PresentInterval::Default},    {75, 0, PresentInterval::Immediate},  // 60 Hz assumed
  };
  for (const TCase& c : cases) {
    Renderer->FrameRateLimit = c.Limit;
    System->Script.DisplayMode.RefreshRate = c.Refresh;
    // Each case starts the device again, so each case's limit and refresh rate apply.
    ASSERT_EQ(StartWindowed(), start_result::Ok);
    EXPECT_EQ(Device().Parameters().PresentationInterval, c.Interval) << c.Limit << " fps at " << c.Refresh << " Hz";
  }
}

TEST_F(DX8DeviceTest, FullScreenStartsTakeTheModeAndRefuseOtherDepths) {
  // A colour depth of 8, and a depth buffer of 20, are refused before any CreateDevice call is
  // made.
  EXPECT_EQ(Renderer->StartDevice(&Window, 800, 600, 8, true, 16, true, 0), start_result::Failed);
  EXPECT_TRUE(CallsStartingWith("CreateDevice").empty());
  EXPECT_EQ(System->Device(), nullptr);
  EXPECT_EQ(Renderer->StartDevice(&Window, 800, 600, 32, true, 20, true, 0), start_result::Failed);
  EXPECT_TRUE(CallsStartingWith("CreateDevice").empty());

  // A 16-bit mode gives an R5G6B5 back buffer, a depth of 24 gives D24S8, and the refresh rate of
  // 75 is passed through. The window takes the visible popup style.
  ASSERT_EQ(Renderer->StartDevice(&Window, 800, 600, 16, true, 24, true, 75), start_result::Ok);
  const TPresentParameters& parameters = Device().Parameters();
  EXPECT_FALSE(parameters.Windowed);
  EXPECT_EQ(parameters.BackBufferWidth, 800u);
  EXPECT_EQ(parameters.BackBufferFormat, TDeviceFormat::R5G6B5);
  EXPECT_EQ(parameters.AutoDepthStencilFormat, TDeviceFormat::D24S8);
  EXPECT_EQ(parameters.FullScreenRefreshRate, 75u);
  EXPECT_EQ(parameters.PresentationInterval, PresentInterval::Immediate);
  EXPECT_EQ(Renderer->DisplayFormat, pixel_format::R5G6B5);
  EXPECT_EQ(Window.Styles.back(), window_style::PopupVisible);
}

TEST_F(DX8DeviceTest, MinimisedWindowFailsTheStartAndAwaitsRestoring) {
  // A minimised window creates no device and leaves the renderer waiting in NeedsRestore.
  Window.Minimise();
  EXPECT_EQ(StartWindowed(), start_result::Failed);
  EXPECT_EQ(Renderer->RendererState, renderer_state::NeedsRestore);
  EXPECT_TRUE(CallsStartingWith("CreateDevice").empty());
}

TEST_F(DX8DeviceTest, HardwareCreationFallsBackToSoftwareVertexProcessing) {
  // When the fake refuses creation, mixed vertex processing is tried once, then software vertex
  // processing once, and then the start fails. The recorded call text ends in the creation flags.
  System->Script.CreateDeviceResult = TDeviceResult::NotAvailable;
  EXPECT_EQ(StartWindowed(), start_result::Failed);
  const std::string mixed = "CreateDevice 0 1 " + std::to_string(DeviceCreate::MixedVertexProcessing);
  const std::string software = "CreateDevice 0 1 " + std::to_string(DeviceCreate::SoftwareVertexProcessing);
  EXPECT_EQ(CallsStartingWith(mixed).size(), 1u);
  EXPECT_EQ(CallsStartingWith(software).size(), 1u);
}

TEST_F(DX8DeviceTest, FailedResetOfAnExistingDeviceAwaitsRestoring) {
  ASSERT_EQ(StartWindowed(), start_result::Ok);
  // A Reset that fails returns ResetFailed and leaves the renderer in NeedsRestore.
  System->Script.ResetResult = TDeviceResult::InvalidCall;
  EXPECT_EQ(Renderer->RestoreDevice(), start_result::ResetFailed);
  EXPECT_EQ(Renderer->RendererState, renderer_state::NeedsRestore);
}

TEST_F(DX8DeviceTest, LostDeviceIsRestoredWithEveryStoredState) {
  const int32_t image = AddImage(Resources, "Grass", 4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
  ASSERT_EQ(StartWindowed(), start_result::Ok);
  // Projection, fog, light 2, ambient, a texture and a stream are all set up before the loss. Each
  // must come back once the device is reset.
  Renderer->SetProjection(std::numbers::pi_v<float> / 2, 1.25f, 10, 1000);
  Renderer->SetFog(fog_mode::Linear, 0xFF808080, 100, 900);
  TLight light{};
  MakeLight(lkDirectional, {0, -1, 0}, light, 1, 1, 1, 0);
  Renderer->SetLight(2, light);
  Renderer->SetAmbient(0xFF202020);
  const int32_t slot = Renderer->LoadTexture(image, -1);
  ASSERT_EQ(slot, 0);
  const uint32_t texture = Renderer->Textures[0].Texture;
  ASSERT_EQ(Renderer->Streams->AddStream(4096, 1024, MakeVertexFormat(false, true, false, false, 1, 0), 2, false),
            0);
  // The first presented frame moves the renderer from DeviceReady to Running.
  Renderer->EndFrame();
  ASSERT_EQ(Renderer->RendererState, renderer_state::Running);
  EXPECT_EQ(Renderer->FramesPresented, 1);

  // A lost cooperative level marks the renderer DeviceLost and sleeps 5 ms. While lost, Clear
  // draws nothing and returns the state.
  System->Script.CooperativeLevel = TDeviceResult::DeviceLost;
  Renderer->EndFrame();
  EXPECT_EQ(Renderer->RendererState, renderer_state::DeviceLost);
  EXPECT_EQ(Clock.Sleeps.back(), 5u);
  EXPECT_EQ(Renderer->Clear(clear_flag::Target, 0, 1, 0), renderer_state::DeviceLost);

  // Still lost after 100 ms: the reset fails and is tried again next frame.
  Clock.Ticks += 101;
  // Once more than 100 ticks have passed, a reset is attempted. The device is still lost, so it
  // fails and the state becomes NeedsRestore.
  Renderer->EndFrame();
  EXPECT_EQ(Renderer->RendererState, renderer_state::NeedsRestore);

  // DeviceNotReset lets the reset succeed. Every stored state is sent again, and the state goes
  // back to DeviceReady.
  System->Script.CooperativeLevel = TDeviceResult::DeviceNotReset;
  Renderer->EndFrame();
  ASSERT_EQ(Renderer->RendererState, renderer_state::DeviceReady);
  EXPECT_EQ(States().Get(TRenderState::FogEnable), 1u);
  EXPECT_EQ(States().Get(TRenderState::FogVertexMode), U(TFogMode::Linear));
  EXPECT_EQ(States().Get(TRenderState::FogEnd), FloatBits(900));
  EXPECT_EQ(States().Get(TRenderState::Ambient), 0xFF202020u);
  // Only the light set in slot 2 is enabled again; slot 0 stays off.
  EXPECT_TRUE(States().LightEnabled[2]);
  EXPECT_FALSE(States().LightEnabled[0]);
  EXPECT_FLOAT_EQ(States().Lights[2].Direction.Y, -1);
  EXPECT_FLOAT_EQ(States().Projection.M[1][1], Renderer->ProjectionMatrix[1][1]);
  EXPECT_FLOAT_EQ(Renderer->View.Aspect, 640.0f / 480.0f);
  EXPECT_EQ(States().Get(TRenderState::ZEnable), U(TZBufferKind::On));
  // The managed texture survived and keeps its slot; the stream has new buffers.
  EXPECT_EQ(Renderer->TextureCount(), 1);
  EXPECT_EQ(Renderer->Textures[0].Texture, texture);
  // The stream's 4096-byte vertex buffer and 1024-byte index buffer are created again, which makes
  // two buffers.
  EXPECT_EQ(Device().Resources().Buffers().size(), 2u);

  Renderer->EndFrame();
  EXPECT_EQ(Renderer->RendererState, renderer_state::Running);
  EXPECT_EQ(Renderer->FramesSince(), 2);
}

TEST_F(DX8DeviceTest, TryResetDeviceResetsOnlyADeviceReadyForIt) {
  ASSERT_EQ(StartWindowed(), start_result::Ok);
  ASSERT_EQ(Renderer->Streams->AddStream(4096, 0, 0, 2, false), 0);
  System->Script.CooperativeLevel = TDeviceResult::DeviceLost;
  // A still-lost device is not reset. The state becomes NeedsRestore after a 1 ms sleep.
  EXPECT_FALSE(Renderer->TryResetDevice());
  EXPECT_EQ(Renderer->RendererState, renderer_state::NeedsRestore);
  EXPECT_EQ(Clock.Sleeps.back(), 1u);

  System->Script.CooperativeLevel = TDeviceResult::DeviceNotReset;
  // A device that is ready for it gets exactly one Reset. The stream, which has no index bytes,
  // comes back as one buffer.
  EXPECT_TRUE(Renderer->TryResetDevice());
  EXPECT_EQ(CallsStartingWith("Reset").size(), 1u);
  EXPECT_EQ(Device().Resources().Buffers().size(), 1u);
}

TEST_F(DX8DeviceTest, AStateSetAgainToItsValueIsSentOnceAFrameAndAfreshAfterAReset) {
  ASSERT_EQ(StartWindowed(), start_result::Ok);
  // The recorded-call prefixes pick out the sends of ZWriteEnable and of stage 1's mip filter.
  const std::string zWrite = "SetRenderState " + std::to_string(uint32_t(TRenderState::ZWriteEnable)) + " ";
  const std::string mipFilter = "SetTextureStageState 1 " + std::to_string(uint32_t(TTextureStageState::MipFilter));
  auto sends = [&] { return std::pair{CallsStartingWith(zWrite).size(), CallsStartingWith(mipFilter).size()}; };
  const auto before = sends();
  for (int k = 0; k < 3; ++k) {
    Renderer->SetZWrite(true);
    Renderer->SetTextureFilter(1, texture_filter::Linear, texture_filter::Linear, texture_filter::Point);
  }
  // Three identical calls reach the device once: one send for each state.
  EXPECT_EQ(sends(), std::pair(before.first + 1, before.second + 1)) << "the same values, sent once";
  Renderer->SetZWrite(false);
  EXPECT_EQ(Get(TRenderState::ZWriteEnable), 0u) << "a changed value goes out";

  Renderer->EndFrame();
  Renderer->SetZWrite(false);
  Renderer->SetTextureFilter(1, texture_filter::Linear, texture_filter::Linear, texture_filter::Point);
  // After EndFrame the cache is forgotten. ZWrite is sent a third time in all, counting the false
  // sent earlier, and the filter a second time.
  EXPECT_EQ(sends(), std::pair(before.first + 3, before.second + 2)) << "a new frame sends them again";

  // A reset device is back at its defaults: nothing the renderer sent before counts.
  System->Script.CooperativeLevel = TDeviceResult::DeviceNotReset;
  ASSERT_TRUE(Renderer->TryResetDevice());
  Renderer->SetTextureFilter(1, texture_filter::Linear, texture_filter::Linear, texture_filter::Point);
  // After the reset the filter is sent again even within the same frame.
  EXPECT_EQ(sends().second, before.second + 3);
}

TEST_F(DX8DeviceTest, RemovedStreamsGiveUpTheirBuffersAndRecords) {
  ASSERT_EQ(StartWindowed(), start_result::Ok);
  TRenderStreams& streams = *Renderer->Streams;
  // Each of the three streams holds a vertex and an index buffer, six in all. Removing stream 1
  // leaves four.
  for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(streams.AddStream(4096, 1024, 0, 2, false), i);
  streams.RemoveStream(1);
  EXPECT_EQ(streams.Count(), 3);  // the others keep their indices
  EXPECT_EQ(Device().Resources().Buffers().size(), 4u);
  streams.RemoveStream(1);  // twice is harmless
  EXPECT_EQ(Renderer->RestoreDevice(), start_result::Ok);
  EXPECT_EQ(Device().Resources().Buffers().size(), 4u);  // only the streams in use come back
  // Restoring recreates only the streams in use. Resizing the removed record returns -1.
  EXPECT_EQ(streams.ResizeStream(1, 4096, 1024, 2, false), -1);

  // The free record at index 1 is reused. It has no index bytes, so it adds one buffer.
  EXPECT_EQ(streams.AddStream(8192, 0, 0, 2, false), 1);  // the free record is reused
  EXPECT_EQ(streams.Items[1].VertexBytes, 8192);
  EXPECT_FALSE(streams.Items[1].Free);
  streams.RemoveStream(2);
  streams.RemoveStream(1);
  EXPECT_EQ(streams.Count(), 1);  // free records at the end are dropped
  // Stream 2 gives up two buffers and stream 1 one, leaving stream 0's two.
  EXPECT_EQ(Device().Resources().Buffers().size(), 2u);
}

TEST_F(DX8DeviceTest, ActivationRestoresAndSuspensionStopsPresenting) {
  ASSERT_EQ(StartWindowed(), start_result::Ok);
  // While suspended, EndFrame presents nothing but still checks the cooperative level.
  Renderer->HandleEvent(renderer_event::Suspend, 0, 0);
  EXPECT_FALSE(Renderer->Active);
  Renderer->EndFrame();
  EXPECT_EQ(Device().PresentCount(), 0u);
  EXPECT_FALSE(CallsStartingWith("TestCooperativeLevel").empty());

  // Activation shows the window again, passing through ShowDefault exactly once, and presenting
  // resumes.
  Renderer->HandleEvent(renderer_event::Activate, 0, 0);
  EXPECT_TRUE(Renderer->Active);
  EXPECT_EQ(Window.ShowCommands.back(), show_command::Show);
  EXPECT_TRUE(std::count(Window.ShowCommands.begin(), Window.ShowCommands.end(), show_command::ShowDefault) == 1);
  Renderer->EndFrame();
  EXPECT_EQ(Device().PresentCount(), 1u);
}

TEST_F(DX8DeviceTest, SwitchingToFullScreenRestoresTheDeviceInTheStoredMode) {
  ASSERT_EQ(StartWindowed(), start_result::Ok);
  // Full screen restores the device at the stored 640 width. Returning to a window puts back
  // WindowedStyle.
  Renderer->SetFullScreen(true);
  EXPECT_FALSE(Device().Parameters().Windowed);
  EXPECT_EQ(Device().Parameters().BackBufferWidth, 640u);
  Renderer->SetFullScreen(false);
  EXPECT_TRUE(Device().Parameters().Windowed);
  EXPECT_EQ(Window.Styles.back(), Renderer->WindowedStyle);
}

}  // namespace
