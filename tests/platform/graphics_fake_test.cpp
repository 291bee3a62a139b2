// The recording graphics device: calls are kept in order, and the script
// refuses formats, fails creation and reset, and reports a lost device.
#include <gtest/gtest.h>

#include "platform/fake/fake_graphics_device.h"

namespace {

// Windowed parameters shared by every create and reset below: a flip swap chain over an X8R8G8B8
// back buffer with an automatic D16 depth buffer.
TPresentParameters Windowed() {
  TPresentParameters parameters;
  parameters.BackBufferFormat = TDeviceFormat::X8R8G8B8;
  parameters.SwapEffect = TSwapEffect::Flip;
  parameters.EnableAutoDepthStencil = true;
  parameters.AutoDepthStencilFormat = TDeviceFormat::D16;
  return parameters;
}

// The recorded calls are compared in full and in order, so any call added, dropped or reordered by
// the fake fails the test. The draw that returns InvalidCall is still recorded.
TEST(FakeGraphicsDevice, RecordsCallsAndKeepsStates) {
  TFakeGraphicsSystem system;
  std::unique_ptr<TGraphicsDevice> device;
  ASSERT_EQ(system.CreateDevice(0, TDeviceType::Hardware, DeviceCreate::MixedVertexProcessing, Windowed(), device),
            TDeviceResult::Ok);
  device->SetRenderState(TRenderState::AlphaBlendEnable, 1);
  device->SetTextureStageState(1, TTextureStageState::ColorOp, static_cast<uint32_t>(TTextureOp::Modulate2x));
  TBufferId buffer;
  ASSERT_EQ(device->CreateVertexBuffer(64, DeviceUsage::WriteOnly, VertexBits::Xyz, TDevicePool::Default, buffer),
            TDeviceResult::Ok);
  device->SetStreamSource(0, buffer, 12);
  device->SetVertexFormat(VertexBits::Xyz);
  // Three vertices of 12 bytes from vertex 0 need 36 bytes, within the 64-byte buffer.
  EXPECT_EQ(device->DrawPrimitive(TPrimitiveKind::TriangleList, 0, 1), TDeviceResult::Ok);
  // Six vertices of 12 bytes do not fit into 64 bytes.
  EXPECT_EQ(device->DrawPrimitive(TPrimitiveKind::TriangleStrip, 3, 1), TDeviceResult::InvalidCall);

  std::vector<std::string> expected = {
      "CreateDevice 0 1 128 0 0 22 1 80", "SetRenderState 27 1", "SetTextureStageState 1 1 5",
      "CreateVertexBuffer 64 8 2 0 1",     "SetStreamSource 0 1 12", "SetVertexFormat 2",
      "DrawPrimitive 4 0 1",               "DrawPrimitive 5 3 1"};
  EXPECT_EQ(system.Script.Calls, expected);
  // The fake device's state table keeps what was set, and also a depth test switched on because
  // the parameters asked for a depth buffer. Stage states are looked up by stage and state.
  const TDeviceStates& states = system.Device()->States();
  EXPECT_EQ(states.Get(TRenderState::AlphaBlendEnable), 1u);
  EXPECT_EQ(states.Get(TRenderState::ZEnable), 1u);  // a depth buffer was asked for
  EXPECT_EQ(states.Get(1, TTextureStageState::ColorOp), 5u);
}

TEST(FakeGraphicsDevice, FailsOnDemand) {
  TFakeGraphicsSystem system;
  // With SupportedFormats set, only the listed format passes CheckDeviceFormat: A8R8G8B8 is
  // refused and R5G6B5 accepted.
  system.Script.SupportedFormats = {TDeviceFormat::R5G6B5};
  EXPECT_EQ(system.CheckDeviceFormat(0, TDeviceType::Hardware, TDeviceFormat::X8R8G8B8, 0, TResourceKind::Texture,
                                     TDeviceFormat::A8R8G8B8),
            TDeviceResult::NotAvailable);
  EXPECT_EQ(system.CheckDeviceFormat(0, TDeviceType::Hardware, TDeviceFormat::X8R8G8B8, 0, TResourceKind::Texture,
                                     TDeviceFormat::R5G6B5),
            TDeviceResult::Ok);

  std::unique_ptr<TGraphicsDevice> device;
  // A scripted creation failure returns that result and leaves the output pointer null. The script
  // must be set back to Ok before the next creation succeeds.
  system.Script.CreateDeviceResult = TDeviceResult::NotAvailable;
  EXPECT_EQ(system.CreateDevice(0, TDeviceType::Hardware, 0, Windowed(), device), TDeviceResult::NotAvailable);
  EXPECT_EQ(device, nullptr);
  system.Script.CreateDeviceResult = TDeviceResult::Ok;
  ASSERT_EQ(system.CreateDevice(0, TDeviceType::Hardware, 0, Windowed(), device), TDeviceResult::Ok);

  // Present, TestCooperativeLevel and Reset report the scripted cooperative level until it
  // changes.
  system.Script.CooperativeLevel = TDeviceResult::DeviceLost;
  EXPECT_EQ(device->Present(), TDeviceResult::DeviceLost);
  EXPECT_EQ(device->TestCooperativeLevel(), TDeviceResult::DeviceLost);
  EXPECT_EQ(device->Reset(Windowed()), TDeviceResult::DeviceLost);
  system.Script.CooperativeLevel = TDeviceResult::DeviceNotReset;
  EXPECT_EQ(device->TestCooperativeLevel(), TDeviceResult::DeviceNotReset);

  // A live default-pool buffer blocks the reset; a scripted failure fails it too.
  TBufferId buffer;
  // A live default-pool index buffer makes Reset return InvalidCall. Once it is released, Reset
  // returns ResetResult. A successful Reset brings TestCooperativeLevel back to Ok, though the
  // script still holds DeviceNotReset.
  ASSERT_EQ(device->CreateIndexBuffer(12, DeviceUsage::WriteOnly, TDeviceFormat::Index16, TDevicePool::Default,
                                      buffer),
            TDeviceResult::Ok);
  EXPECT_EQ(device->Reset(Windowed()), TDeviceResult::InvalidCall);
  device->ReleaseBuffer(buffer);
  system.Script.ResetResult = TDeviceResult::OutOfVideoMemory;
  EXPECT_EQ(device->Reset(Windowed()), TDeviceResult::OutOfVideoMemory);
  system.Script.ResetResult = TDeviceResult::Ok;
  EXPECT_EQ(device->Reset(Windowed()), TDeviceResult::Ok);
  EXPECT_EQ(device->TestCooperativeLevel(), TDeviceResult::Ok);
  EXPECT_EQ(device->Present(), TDeviceResult::Ok);

  // FailBufferCreation makes creation return OutOfVideoMemory and sets the id to None, even though
  // the variable held the released id before.
  system.Script.FailBufferCreation = true;
  EXPECT_EQ(device->CreateVertexBuffer(64, 0, VertexBits::Xyz, TDevicePool::Default, buffer),
            TDeviceResult::OutOfVideoMemory);
  EXPECT_EQ(buffer, TBufferId::None);
  TTextureId texture;
  ASSERT_EQ(device->CreateTexture(4, 4, 0, 0, TDeviceFormat::A8R8G8B8, TDevicePool::Managed, texture),
            TDeviceResult::Ok);
  // A 4 x 4 texture created with 0 levels gets the full chain 4, 2, 1: three levels.
  EXPECT_EQ(device->GetLevelCount(texture), 3u);
  // FailLocks makes LockRect return InvalidCall even on a texture that exists.
  system.Script.FailLocks = true;
  TLockedRect locked;
  EXPECT_EQ(device->LockRect(texture, 0, locked, 0), TDeviceResult::InvalidCall);
}

}  // namespace
