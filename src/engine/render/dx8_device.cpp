// TDX8Renderer's device life: capabilities and format checks, starting the
// device for a mode, restoring it with every stored state, and the frame end
// that notices a lost device and brings it back.
#include "engine/render/dx8_renderer.h"

#include "engine/render/dx8_translation.h"
#include "engine/render/render_streams.h"
#include "platform/window_system.h"

namespace {

// This is how long a device may stay lost while the renderer is active before CheckLostTimeout
// asks for a full restore.
constexpr uint32_t kLostRetryMilliseconds = 100;
// When the display does not tell its own.
constexpr uint32_t kAssumedRefreshRate = 60;

// 24 and 32 map to the same 32-bit back buffer. Any other depth gives Unknown, which StartDevice
// turns into start_result::Failed.
TDeviceFormat BackBufferFormat(uint16_t colorDepth) {
  switch (colorDepth) {
    case 15: return TDeviceFormat::X1R5G5B5;
    case 16: return TDeviceFormat::R5G6B5;
    case 24: case 32: return TDeviceFormat::X8R8G8B8;
    default: return TDeviceFormat::Unknown;
  }
}

// Only 16, 24 and 32 are accepted; any other nonzero depth makes StartDevice fail.
TDeviceFormat DepthFormat(uint16_t zDepth) {
  switch (zDepth) {
    case 16: return TDeviceFormat::D16;
    case 24: return TDeviceFormat::D24S8;
    case 32: return TDeviceFormat::D32;
    default: return TDeviceFormat::Unknown;
  }
}

}  // namespace

// With no device, or if the query fails, every capability field keeps its old value.
// HardwareLights stays zero unless the device reports hardware transform and lighting, and
// LightSlots is 8 whatever the device says.
void TDX8Renderer::ReadCaps() {
  TDeviceCaps caps;
  if (!Device_ || !Succeeded(Device_->GetDeviceCaps(caps))) return;
  ClipsTransformed = (caps.PrimitiveMiscCaps & TDeviceCaps::PrimitiveMiscClipTransformedVertices) != 0;
  WBuffer = (caps.RasterCaps & TDeviceCaps::RasterWBuffer) != 0;
  SquareOnly = (caps.TextureCaps & TDeviceCaps::TextureSquareOnly) != 0;
  PowerOfTwoOnly = (caps.TextureCaps & TDeviceCaps::TexturePowerOfTwo) != 0;
  MaxTextureWidth = int32_t(caps.MaxTextureWidth);
  MaxTextureHeight = int32_t(caps.MaxTextureHeight);
  MaxTextures = int32_t(caps.MaxSimultaneousTextures);
  MaxStages = int32_t(caps.MaxTextureBlendStages);
  HardwareLights =
      caps.DevCaps & TDeviceCaps::DevHardwareTransformAndLight ? int32_t(caps.MaxActiveLights) : 0;
  LightSlots = 8;
  MaxPrimitives = int32_t(caps.MaxPrimitiveCount);
  MaxVertexIndex = int32_t(caps.MaxVertexIndex);
}

// Valid engine format codes run from 1 to 27, and only codes 21 and up may serve as depth-stencil
// formats. The check is made on adapter 0 against the current DisplayFormat, which StartDevice
// sets. Any usage other than the four named ones tests a plain texture with no usage flags.
bool TDX8Renderer::IsFormatSupported(int32_t format, int32_t usage) {
  if (!System_ || format < 1 || format > 27) return false;
  if (usage == format_usage::DepthStencil && format < 21) return false;
  uint32_t deviceUsage = 0;
  TResourceKind kind = TResourceKind::Texture;
  switch (usage) {
    case format_usage::RenderTarget: deviceUsage = DeviceUsage::RenderTarget; break;
    case format_usage::DepthStencil: deviceUsage = DeviceUsage::DepthStencil; break;
    case format_usage::VolumeTexture: kind = TResourceKind::VolumeTexture; break;
    case format_usage::CubeTexture: kind = TResourceKind::CubeTexture; break;
    default: break;
  }
  return Succeeded(System_->CheckDeviceFormat(0, TDeviceType::Hardware, dx8::DeviceFormat(DisplayFormat),
                                              deviceUsage, kind, dx8::DeviceFormat(format)));
}

// An existing device is reset in place, and a failed reset marks the renderer NeedsRestore so
// EndFrame tries again. Without a device, the hardware path tries mixed vertex processing first
// and falls back to software processing; the other path makes a reference device. On failure
// Device_ is cleared so a half-made device is never kept.
int32_t TDX8Renderer::CreateOrResetDevice(const TPresentParameters& parameters, bool hardwareVertexProcessing) {
  ForgetSentStates();  // a new or reset device starts from its own defaults
  if (Device_) {
    if (Succeeded(Device_->Reset(parameters))) return start_result::Ok;
    RendererState = renderer_state::NeedsRestore;
    return start_result::ResetFailed;
  }
  TDeviceResult result;
  if (hardwareVertexProcessing) {
    result = System_->CreateDevice(0, TDeviceType::Hardware, DeviceCreate::MixedVertexProcessing, parameters, Device_);
    if (!Succeeded(result))
      result = System_->CreateDevice(0, TDeviceType::Hardware, DeviceCreate::SoftwareVertexProcessing, parameters,
                                     Device_);
  } else {
    result =
        System_->CreateDevice(0, TDeviceType::Reference, DeviceCreate::SoftwareVertexProcessing, parameters, Device_);
  }
  if (Succeeded(result) && Device_) return start_result::Ok;
  Device_.reset();
  return start_result::Failed;
}

// The mode fields are stored before the format checks below. So even a failed start leaves the
// requested mode for RestoreDevice to retry.
int32_t TDX8Renderer::StartDevice(TRenderWindow* window, uint16_t width, uint16_t height, uint16_t colorDepth,
                                  bool fullScreen, uint16_t zDepth, bool hardwareVertexProcessing,
                                  uint32_t refreshRate) {
  FramesSeen = 0;
  if (!System_ || !window) return start_result::Failed;
  RendererState = renderer_state::NoDevice;
  Window = window;

  if (fullScreen) {
    // The windowed rectangle is saved only when no device exists yet, so a later mode switch does
    // not overwrite it.
    if (!Device_) WindowRect = Window->OuterRect();
    View.ViewportWidth = width;
    View.ViewportHeight = height;
    Window->SetStyle(window_style::PopupVisible);
  } else {
    if (WasFullScreen) Window->SetStyle(WindowedStyle);
    if (!RestoreWindow()) return start_result::Failed;
  }

  WasFullScreen = FullScreen = fullScreen;
  HardwareVertexProcessing = hardwareVertexProcessing;
  ZDepth = zDepth;
  ModeWidth = width;
  ModeHeight = height;
  ColorDepth = colorDepth;
  RefreshRate = refreshRate;

  TPresentParameters parameters;
  if (fullScreen) {
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.BackBufferFormat = BackBufferFormat(colorDepth);
    if (parameters.BackBufferFormat == TDeviceFormat::Unknown) return start_result::Failed;
    parameters.BackBufferCount = 0;
    parameters.SwapEffect = TSwapEffect::Discard;
    parameters.FullScreenRefreshRate = refreshRate;
    parameters.PresentationInterval = PresentInterval::Immediate;
  } else {
    TDisplayMode mode;
    if (!Succeeded(System_->GetAdapterDisplayMode(0, mode))) return start_result::Failed;
    parameters.BackBufferFormat = mode.Format;
    parameters.SwapEffect = TSwapEffect::Flip;
    // A display that reports 0 Hz is taken as 60. Presentation is immediate when there is no frame
    // limit or the limit is above the refresh rate. At 60 Hz a limit of 75 gives immediate
    // presentation, while a limit of 30 keeps the default interval.
    const uint32_t refresh = mode.RefreshRate != 0 ? mode.RefreshRate : kAssumedRefreshRate;
    if (FrameRateLimit == 0 || FrameRateLimit > refresh) parameters.PresentationInterval = PresentInterval::Immediate;
  }
  parameters.Flags = 0;
  parameters.Windowed = !fullScreen;
  // A zDepth of 0 asks for no depth buffer at all.
  if (zDepth != 0) {
    parameters.EnableAutoDepthStencil = true;
    parameters.AutoDepthStencilFormat = DepthFormat(zDepth);
    if (parameters.AutoDepthStencilFormat == TDeviceFormat::Unknown) return start_result::Failed;
  }
  // Kept so that TryResetDevice can reset with exactly these parameters.
  Presentation_ = parameters;

  const int32_t result = CreateOrResetDevice(parameters, hardwareVertexProcessing);
  if (result != start_result::Ok) return result;

  if (!fullScreen) Window->Show(show_command::Show);
  RendererState = renderer_state::DeviceReady;
  // IsFormatSupported checks against this, so it follows the back buffer actually chosen, which in
  // windowed mode is the adapter's current display format.
  DisplayFormat = dx8::EngineFormat(parameters.BackBufferFormat);
  // The base class starts only once the device is ready, and the states below are sent after it.
  TRenderer::StartDevice(window, width, height, colorDepth, fullScreen, zDepth, hardwareVertexProcessing,
                         refreshRate);
  SetState(TRenderState::NormalizeNormals, true);
  SetState(TRenderState::DitherEnable, true);
  SetState(TRenderState::Clipping, true);
  SetState(TRenderState::AmbientMaterialSource, uint32_t(TMaterialSource::Material));
  Active = true;
  return start_result::Ok;
}

// Stream buffers live in the device's default pool, so they are released before the device is
// reset and made again afterwards. The view, fog, lights, clear settings and textures are then
// re-sent from the stored fields, because the device has returned to its defaults.
int32_t TDX8Renderer::RestoreDevice() {
  if (Streams) Streams->ReleaseBuffers();
  const int32_t result = StartDevice(Window, uint16_t(ModeWidth), uint16_t(ModeHeight), uint16_t(ColorDepth),
                                     FullScreen, uint16_t(ZDepth), HardwareVertexProcessing, RefreshRate);
  if (result != start_result::Ok) return result;
  // States are re-applied even when a stream buffer could not be made again:
  // the mesh managers only lose that stream's contents.
  if (Streams) Streams->RecreateBuffers();

  // Example: an 800 by 600 viewport with AspectFactor 1 gives 1.333; a zero height falls back to
  // AspectFactor alone.
  View.Aspect = View.ViewportHeight != 0
                    ? float(View.ViewportWidth) / float(View.ViewportHeight) * View.AspectFactor
                    : View.AspectFactor;
  SetProjection(View.FieldOfView, View.Aspect, View.Near, View.Far);
  SetViewMatrix(ViewMatrix);
  SetFog(FogMode, FogColor, FogStart, FogEnd);
  SetShadeMode(ShadeMode);
  SetDither(Dither);
  SetClearParams(ClearTarget, ClearZ, ClearStencil, ClearColor, ClearDepth, ClearStencilValue);
  ApplyLights();
  // Uses a W buffer when ReadCaps found one.
  SetState(TRenderState::ZEnable, uint32_t(WBuffer ? TZBufferKind::WBuffer : TZBufferKind::On));
  SetState(TRenderState::ZWriteEnable, true);
  SetState(TRenderState::Clipping, true);
  SetSpecular(SpecularMode);
  ReloadTextures();
  return start_result::Ok;
}

// Resets only when the device reports it can be reset now; otherwise it marks NeedsRestore and
// yields 1 ms. Returns true only when both the reset and the recreation of every stream buffer
// succeed.
bool TDX8Renderer::TryResetDevice() {
  if (Device_ && Device_->TestCooperativeLevel() == TDeviceResult::DeviceNotReset) {
    if (Streams) Streams->ReleaseBuffers();
    ForgetSentStates();
    if (Succeeded(Device_->Reset(Presentation_))) return !Streams || Streams->RecreateBuffers();
    RendererState = renderer_state::NeedsRestore;
    return false;
  }
  RendererState = renderer_state::NeedsRestore;
  Clock_.Sleep(1);
  return false;
}

// Example: lost at tick 1000, the renderer asks for a restore from tick 1101 on, provided it is
// still active.
void TDX8Renderer::CheckLostTimeout() {
  if (RendererState == renderer_state::DeviceLost && Active &&
      Clock_.GetTickCount() - LostTime > kLostRetryMilliseconds)
    RendererState = renderer_state::NeedsRestore;
}

// A pending restore takes the place of this frame's present. An inactive renderer only polls the
// cooperative level, so a lost device is still noticed while nothing is drawn. After a successful
// present the back buffer is cleared at once with the stored clear settings, ready for the next
// frame.
void TDX8Renderer::EndFrame() {
  ForgetSentStates();  // every frame sends its states afresh at least once
  CheckLostTimeout();
  if (RendererState == renderer_state::NeedsRestore) {
    if (RestoreDevice() == start_result::Ok) return;
    Clock_.Sleep(1);
    return;
  }
  if (!CanDraw()) {
    Clock_.Sleep(1);
    return;
  }
  const TDeviceResult result = Active ? Device_->Present() : Device_->TestCooperativeLevel();
  if (result == TDeviceResult::DeviceLost) {
    RendererState = renderer_state::DeviceLost;
    // The loss time starts the retry timer that CheckLostTimeout compares against.
    LostTime = Clock_.GetTickCount();
    Clock_.Sleep(5);
    return;
  }
  if (!Active) return;
  RendererState = renderer_state::Running;
  const int32_t flags = (ClearTarget ? clear_flag::Target : 0) | (ClearZ ? clear_flag::ZBuffer : 0) |
                        (ClearStencil ? clear_flag::Stencil : 0);
  Clear(flags, ClearColor, ClearDepth, ClearStencilValue);
  ++FramesPresented;
}

// Textures go first, while the device they belong to still exists.
void TDX8Renderer::ReleaseDevice() {
  ReleaseTextures();
  TRenderer::ReleaseDevice();
  Device_.reset();
  ForgetSentStates();
}

// RestoreDevice passes the stored FullScreen to StartDevice, so setting the field first is what
// switches the mode.
void TDX8Renderer::SetFullScreen(bool flag) {
  if (flag == FullScreen) return;
  FullScreen = flag;
  RestoreDevice();
}
