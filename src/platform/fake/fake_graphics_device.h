// A recording graphics system and device for tests: every call is kept as a
// text line ("SetRenderState 27 1"), states and resources can be inspected,
// and the script makes formats unsupported, creation or reset fail, buffer or
// texture creation and locks fail, or the device report itself lost.
#pragma once

#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/graphics_device_state.h"
#include "platform/graphics_resources.h"

// What the fake answers, shared by a system and the devices it creates.
struct TFakeGraphicsScript {
  // Every recorded call in order, one line per call as Record builds it; tests compare or search
  // these lines after driving the code under test.
  std::vector<std::string> Calls;
  // CheckDeviceFormat answers Ok for these and NotAvailable for the rest.
  std::set<TDeviceFormat> SupportedFormats{
      TDeviceFormat::A8R8G8B8, TDeviceFormat::X8R8G8B8, TDeviceFormat::R5G6B5, TDeviceFormat::X1R5G5B5,
      TDeviceFormat::A1R5G5B5, TDeviceFormat::A4R4G4B4, TDeviceFormat::D16,      TDeviceFormat::D24S8,
      TDeviceFormat::D24X8};
  // GetAdapterDisplayMode can report this mode, and DisplayModeResult can make that query fail
  // instead.
  TDisplayMode DisplayMode{1024, 768, 60, TDeviceFormat::X8R8G8B8};
  uint32_t WindowWidth = 640, WindowHeight = 480;  // back buffer of a windowed device
  TDeviceCaps Caps{TDeviceCaps::DevHardwareTransformAndLight, TDeviceCaps::PrimitiveMiscClipTransformedVertices,
                   0, 0, 2048, 2048, 8, 8, 8, 0xFFFFF, 0xFFFFF};
  // Setting one of these three results to anything but Ok makes the display-mode query, device
  // creation or Reset fail.
  TDeviceResult DisplayModeResult = TDeviceResult::Ok;
  TDeviceResult CreateDeviceResult = TDeviceResult::Ok;
  TDeviceResult ResetResult = TDeviceResult::Ok;
  // TestCooperativeLevel answers this; Present answers DeviceLost unless it is Ok.
  TDeviceResult CooperativeLevel = TDeviceResult::Ok;
  // Each failure switch starts off, so a test turns on only the failure it studies and every other
  // call still succeeds.
  bool FailBufferCreation = false;
  bool FailTextureCreation = false;
  bool FailLocks = false;

  // Appends "name arg arg ..." with enums, booleans and integers as numbers.
  template <class... Args>
  void Record(const char* name, const Args&... args) {
    // A fresh stream for each call, so formatting flags set while writing one line never carry
    // over into the next.
    std::ostringstream line;
    // The name comes first, and the fold below writes a space and then each argument in order.
    // With no arguments the line is just the name. An enum whose value is 27 followed by the
    // integer 1 gives "SetRenderState 27 1".
    line << name;
    ((line << ' ' << AsText(args)), ...);
    Calls.push_back(line.str());
  }
  // Chooses what to stream for each argument type at compile time; the auto return type lets each
  // branch return a different type.
  template <class T>
  static auto AsText(const T& value) {
    // Enums go through uint64_t, so they print as numbers without needing a stream operator of
    // their own. Booleans become int, so they print as 1 or 0 whatever the stream's boolalpha
    // setting. Every other type is returned as it is. Floating-point values therefore print with
    // the stream's default precision.
    if constexpr (std::is_enum_v<T>)
      return static_cast<uint64_t>(value);
    else if constexpr (std::is_same_v<T, bool>)
      return static_cast<int>(value);
    else
      return value;
  }
};

// Declared ahead so the system can hold a pointer to the device before the device class is
// defined.
class TFakeGraphicsDevice;

// Owns the script by value, and each device it creates keeps references to the system and its
// script. The system must therefore outlive every device it creates.
class TFakeGraphicsSystem : public TGraphicsSystem {
 public:
  // Public, so a test can set answers before the code under test runs, change them between calls,
  // and read Calls afterwards.
  TFakeGraphicsScript Script;

  TDeviceResult GetAdapterDisplayMode(uint32_t adapter, TDisplayMode& mode) override;
  TDeviceResult CheckDeviceFormat(uint32_t adapter, TDeviceType deviceType, TDeviceFormat adapterFormat,
                                  uint32_t usage, TResourceKind kind, TDeviceFormat checkFormat) override;
  // Ownership of the new device passes to the caller through the unique_ptr out-parameter. The
  // system keeps only the raw LiveDevice pointer.
  TDeviceResult CreateDevice(uint32_t adapter, TDeviceType deviceType, uint32_t behaviorFlags,
                             const TPresentParameters& parameters, std::unique_ptr<TGraphicsDevice>& device) override;

  // The device created last, while it lives.
  TFakeGraphicsDevice* Device() const { return LiveDevice; }

 private:
  // Gives the device access to LiveDevice, which is the system's only private member.
  friend class TFakeGraphicsDevice;
  TFakeGraphicsDevice* LiveDevice = nullptr;
};

class TFakeGraphicsDevice : public TGraphicsDevice {
 public:
  // Keeps the system and its script as references, not copies.
  TFakeGraphicsDevice(TFakeGraphicsSystem& system, const TPresentParameters& parameters);
  ~TFakeGraphicsDevice() override;

  TDeviceResult GetDeviceCaps(TDeviceCaps& caps) override;
  TDeviceResult TestCooperativeLevel() override;
  TDeviceResult Reset(const TPresentParameters& parameters) override;
  TDeviceResult Present() override;
  TDeviceResult BeginScene() override;
  TDeviceResult EndScene() override;
  TDeviceResult Clear(uint32_t clearFlags, uint32_t color, float z, uint32_t stencil) override;
  TDeviceResult SetViewport(const TDeviceViewport& viewport) override;
  TDeviceResult SetTransform(TTransformKind kind, const TDeviceMatrix& matrix) override;
  TDeviceResult SetLight(uint32_t index, const TDeviceLight& light) override;
  TDeviceResult LightEnable(uint32_t index, bool enable) override;
  TDeviceResult SetMaterial(const TDeviceMaterial& material) override;
  TDeviceResult SetRenderState(TRenderState state, uint32_t value) override;
  TDeviceResult SetTextureStageState(uint32_t stage, TTextureStageState state, uint32_t value) override;
  TDeviceResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, TDeviceFormat format,
                              TDevicePool pool, TTextureId& texture) override;
  void ReleaseTexture(TTextureId texture) override;
  uint32_t GetLevelCount(TTextureId texture) override;
  TDeviceResult GetLevelDesc(TTextureId texture, uint32_t level, TTextureLevelDesc& desc) override;
  TDeviceResult LockRect(TTextureId texture, uint32_t level, TLockedRect& locked, uint32_t lockFlags) override;
  TDeviceResult UnlockRect(TTextureId texture, uint32_t level) override;
  TDeviceResult SetTexture(uint32_t stage, TTextureId texture) override;
  TTextureId GetTexture(uint32_t stage) override;
  TDeviceResult CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t vertexFormat, TDevicePool pool,
                                   TBufferId& buffer) override;
  TDeviceResult CreateIndexBuffer(uint32_t bytes, uint32_t usage, TDeviceFormat indexFormat, TDevicePool pool,
                                  TBufferId& buffer) override;
  void ReleaseBuffer(TBufferId buffer) override;
  TDeviceResult Lock(TBufferId buffer, uint32_t offset, uint32_t bytes, void*& data, uint32_t lockFlags) override;
  TDeviceResult Unlock(TBufferId buffer) override;
  TDeviceResult UnlockWritten(TBufferId buffer, uint32_t offset, uint32_t bytes) override;
  TDeviceResult SetStreamSource(uint32_t stream, TBufferId buffer, uint32_t stride) override;
  TDeviceResult SetIndices(TBufferId buffer, uint32_t baseVertexIndex) override;
  TDeviceResult SetVertexFormat(uint32_t vertexFormat) override;
  TDeviceResult DrawPrimitive(TPrimitiveKind kind, uint32_t startVertex, uint32_t primitiveCount) override;
  TDeviceResult DrawIndexedPrimitive(TPrimitiveKind kind, uint32_t minIndex, uint32_t vertexCount,
                                     uint32_t startIndex, uint32_t primitiveCount) override;
  // A frame of the back buffer's size in the colour of the last clear.
  TDeviceResult ReadBackBuffer(TRgbImage& image) override;
  void SetFrameCapture(bool enable) override;
  const TRgbImage& PresentedFrame() const override { return Presented; }

  // Read-only views for assertions, except Resources, which returns a non-const reference so a
  // test can alter resources in place.
  const TDeviceStates& States() const { return State; }
  TDeviceResources& Resources() { return Resource; }
  const TPresentParameters& Parameters() const { return Presentation; }
  uint32_t PresentCount() const { return Presents; }

 private:
  void ApplyParameters(const TPresentParameters& parameters);

  TFakeGraphicsSystem& System;
  // Bound to the system's script, so a change the test makes after the device was created, such as
  // turning on FailLocks, reaches this device at once.
  TFakeGraphicsScript& Script;
  TPresentParameters Presentation;
  uint32_t Width = 0, Height = 0;
  TDeviceStates State;
  TDeviceResources Resource;
  uint32_t Presents = 0;
  uint32_t ClearColor = 0;
  bool CaptureFrames = false;
  TRgbImage Presented;
};
