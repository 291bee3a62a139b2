// A recording graphics system and device for tests.
#include "platform/fake/fake_graphics_device.h"

// ---- System ------------------------------------------------------------------------

TDeviceResult TFakeGraphicsSystem::GetAdapterDisplayMode(uint32_t adapter, TDisplayMode& mode) {
  Script.Record("GetAdapterDisplayMode", adapter);
  // The call is recorded whatever the outcome; mode is overwritten only when the scripted result
  // succeeds.
  if (Succeeded(Script.DisplayModeResult)) mode = Script.DisplayMode;
  return Script.DisplayModeResult;
}

TDeviceResult TFakeGraphicsSystem::CheckDeviceFormat(uint32_t adapter, TDeviceType deviceType,
                                                     TDeviceFormat adapterFormat, uint32_t usage, TResourceKind kind,
                                                     TDeviceFormat checkFormat) {
  Script.Record("CheckDeviceFormat", adapter, deviceType, adapterFormat, usage, kind, checkFormat);
  // Only checkFormat decides the answer; the other arguments are just recorded for tests to
  // inspect.
  return Script.SupportedFormats.count(checkFormat) ? TDeviceResult::Ok : TDeviceResult::NotAvailable;
}

TDeviceResult TFakeGraphicsSystem::CreateDevice(uint32_t adapter, TDeviceType deviceType, uint32_t behaviorFlags,
                                                const TPresentParameters& parameters,
                                                std::unique_ptr<TGraphicsDevice>& device) {
  Script.Record("CreateDevice", adapter, deviceType, behaviorFlags, parameters.BackBufferWidth,
                parameters.BackBufferHeight, parameters.BackBufferFormat, parameters.Windowed,
                parameters.AutoDepthStencilFormat);
  // Emptied first, so a scripted failure leaves no device behind.
  device.reset();
  if (!Succeeded(Script.CreateDeviceResult)) return Script.CreateDeviceResult;
  // The new device keeps a reference to this system, so the system must outlive it.
  device = std::make_unique<TFakeGraphicsDevice>(*this, parameters);
  return TDeviceResult::Ok;
}

// ---- Device ------------------------------------------------------------------------

TFakeGraphicsDevice::TFakeGraphicsDevice(TFakeGraphicsSystem& system, const TPresentParameters& parameters)
    : System(system), Script(system.Script) {
  // Points the system at the newest device. A second device replaces the pointer to the first.
  System.LiveDevice = this;
  ApplyParameters(parameters);
}

TFakeGraphicsDevice::~TFakeGraphicsDevice() {
  Script.Record("ReleaseDevice");
  // Cleared only when the pointer still names this device, so destroying an older device does not
  // hide a newer one.
  if (System.LiveDevice == this) System.LiveDevice = nullptr;
}

void TFakeGraphicsDevice::ApplyParameters(const TPresentParameters& parameters) {
  Presentation = parameters;
  // A zero width or height falls back to the scripted window size. For example, 0 by 480 gives
  // WindowWidth by WindowHeight, not 0 by 480.
  bool sized = parameters.BackBufferWidth != 0 && parameters.BackBufferHeight != 0;
  Width = sized ? parameters.BackBufferWidth : Script.WindowWidth;
  Height = sized ? parameters.BackBufferHeight : Script.WindowHeight;
  // State returns to its defaults each time this runs, so a successful Reset also discards every
  // earlier setting.
  State.SetDefaults(parameters.EnableAutoDepthStencil, Width, Height);
}

TDeviceResult TFakeGraphicsDevice::GetDeviceCaps(TDeviceCaps& caps) {
  Script.Record("GetDeviceCaps");
  caps = Script.Caps;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::TestCooperativeLevel() {
  Script.Record("TestCooperativeLevel");
  return Script.CooperativeLevel;
}

TDeviceResult TFakeGraphicsDevice::Reset(const TPresentParameters& parameters) {
  Script.Record("Reset", parameters.BackBufferWidth, parameters.BackBufferHeight, parameters.BackBufferFormat,
                parameters.Windowed, parameters.AutoDepthStencilFormat);
  // The checks run in a fixed order: live default-pool resources give InvalidCall, then a failing
  // ResetResult is returned, then a lost level stays lost. Only after all three does the level
  // become Ok and the parameters apply.
  if (Resource.LiveDefaultPoolResources() != 0) return TDeviceResult::InvalidCall;
  if (!Succeeded(Script.ResetResult)) return Script.ResetResult;
  if (Script.CooperativeLevel == TDeviceResult::DeviceLost) return TDeviceResult::DeviceLost;
  Script.CooperativeLevel = TDeviceResult::Ok;
  ApplyParameters(parameters);
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::Present() {
  Script.Record("Present");
  // Any failing cooperative level makes Present report DeviceLost. In that case no frame is
  // captured and Presents is not counted.
  if (!Succeeded(Script.CooperativeLevel)) return TDeviceResult::DeviceLost;
  if (CaptureFrames) ReadBackBuffer(Presented);
  ++Presents;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::BeginScene() {
  Script.Record("BeginScene");
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::EndScene() {
  Script.Record("EndScene");
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::Clear(uint32_t clearFlags, uint32_t color, float z, uint32_t stencil) {
  Script.Record("Clear", clearFlags, color, z, stencil);
  // Only the colour is kept, and only when the target flag is set; z and stencil are just
  // recorded.
  if (clearFlags & ClearFlags::Target) ClearColor = color;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::SetViewport(const TDeviceViewport& viewport) {
  Script.Record("SetViewport", viewport.X, viewport.Y, viewport.Width, viewport.Height, viewport.MinZ,
                viewport.MaxZ);
  State.Viewport = viewport;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::SetTransform(TTransformKind kind, const TDeviceMatrix& matrix) {
  Script.Record("SetTransform", kind);
  TDeviceMatrix* slot = State.Transform(kind);
  // State.Transform gives no slot for a kind it does not keep, and that call is rejected.
  if (!slot) return TDeviceResult::InvalidCall;
  *slot = matrix;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::SetLight(uint32_t index, const TDeviceLight& light) {
  Script.Record("SetLight", index, light.Kind);
  // The light is recorded before the bounds check, so a rejected index still appears in the log.
  if (index >= MaxDeviceLights) return TDeviceResult::InvalidCall;
  State.Lights[index] = light;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::LightEnable(uint32_t index, bool enable) {
  Script.Record("LightEnable", index, enable);
  if (index >= MaxDeviceLights) return TDeviceResult::InvalidCall;
  State.LightEnabled[index] = enable;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::SetMaterial(const TDeviceMaterial& material) {
  Script.Record("SetMaterial", material.Diffuse.R, material.Diffuse.G, material.Diffuse.B, material.Diffuse.A,
                material.Power);
  State.Material = material;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::SetRenderState(TRenderState state, uint32_t value) {
  Script.Record("SetRenderState", state, value);
  // The state's numeric value doubles as its index into State.Render.
  if (static_cast<uint32_t>(state) >= RenderStateCount) return TDeviceResult::InvalidCall;
  State.Render[static_cast<uint32_t>(state)] = value;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::SetTextureStageState(uint32_t stage, TTextureStageState state, uint32_t value) {
  Script.Record("SetTextureStageState", stage, state, value);
  // Both the stage and the state must be in range, or nothing is stored.
  if (stage >= MaxTextureStages || static_cast<uint32_t>(state) >= TextureStageStateCount)
    return TDeviceResult::InvalidCall;
  State.Stages[stage][static_cast<uint32_t>(state)] = value;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                                 TDeviceFormat format, TDevicePool pool, TTextureId& texture) {
  texture = TTextureId::None;
  TDeviceResult result = Script.FailTextureCreation
                             ? TDeviceResult::OutOfVideoMemory
                             : Resource.CreateTexture(width, height, levels, usage, format, pool, texture);
  // Recorded after creation, so the log shows the new id, or None when creation failed.
  Script.Record("CreateTexture", width, height, levels, usage, format, pool, texture);
  return result;
}

void TFakeGraphicsDevice::ReleaseTexture(TTextureId texture) {
  Script.Record("ReleaseTexture", texture);
  Resource.Remove(texture);
}

// Neither this nor GetLevelDesc records a call; both answer straight from Resource.
uint32_t TFakeGraphicsDevice::GetLevelCount(TTextureId texture) { return Resource.LevelCount(texture); }

TDeviceResult TFakeGraphicsDevice::GetLevelDesc(TTextureId texture, uint32_t level, TTextureLevelDesc& desc) {
  return Resource.LevelDesc(texture, level, desc);
}

TDeviceResult TFakeGraphicsDevice::LockRect(TTextureId texture, uint32_t level, TLockedRect& locked,
                                            uint32_t lockFlags) {
  Script.Record("LockRect", texture, level, lockFlags);
  // The scripted lock failure returns before Resource is asked, so locked is left as the caller
  // passed it.
  if (Script.FailLocks) return TDeviceResult::InvalidCall;
  return Resource.LockLevel(texture, level, locked);
}

TDeviceResult TFakeGraphicsDevice::UnlockRect(TTextureId texture, uint32_t level) {
  Script.Record("UnlockRect", texture, level);
  return Resource.UnlockLevel(texture, level);
}

TDeviceResult TFakeGraphicsDevice::SetTexture(uint32_t stage, TTextureId texture) {
  Script.Record("SetTexture", stage, texture);
  if (stage >= MaxTextureStages) return TDeviceResult::InvalidCall;
  State.Textures[stage] = texture;
  return TDeviceResult::Ok;
}

TTextureId TFakeGraphicsDevice::GetTexture(uint32_t stage) {
  return stage < MaxTextureStages ? State.Textures[stage] : TTextureId::None;
}

TDeviceResult TFakeGraphicsDevice::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t vertexFormat,
                                                      TDevicePool pool, TBufferId& buffer) {
  buffer = TBufferId::None;
  TDeviceResult result = Script.FailBufferCreation
                             ? TDeviceResult::OutOfVideoMemory
                             : Resource.CreateVertexBuffer(bytes, usage, vertexFormat, pool, buffer);
  Script.Record("CreateVertexBuffer", bytes, usage, vertexFormat, pool, buffer);
  return result;
}

TDeviceResult TFakeGraphicsDevice::CreateIndexBuffer(uint32_t bytes, uint32_t usage, TDeviceFormat indexFormat,
                                                     TDevicePool pool, TBufferId& buffer) {
  buffer = TBufferId::None;
  TDeviceResult result = Script.FailBufferCreation
                             ? TDeviceResult::OutOfVideoMemory
                             : Resource.CreateIndexBuffer(bytes, usage, indexFormat, pool, buffer);
  Script.Record("CreateIndexBuffer", bytes, usage, indexFormat, pool, buffer);
  return result;
}

void TFakeGraphicsDevice::ReleaseBuffer(TBufferId buffer) {
  Script.Record("ReleaseBuffer", buffer);
  Resource.Remove(buffer);
}

TDeviceResult TFakeGraphicsDevice::Lock(TBufferId buffer, uint32_t offset, uint32_t bytes, void*& data,
                                        uint32_t lockFlags) {
  Script.Record("Lock", buffer, offset, bytes, lockFlags);
  // Cleared first, so every failed lock leaves data null.
  data = nullptr;
  if (Script.FailLocks) return TDeviceResult::InvalidCall;
  return Resource.LockBuffer(buffer, offset, bytes, lockFlags, data);
}

TDeviceResult TFakeGraphicsDevice::Unlock(TBufferId buffer) {
  Script.Record("Unlock", buffer);
  return Resource.UnlockBuffer(buffer);
}

TDeviceResult TFakeGraphicsDevice::UnlockWritten(TBufferId buffer, uint32_t offset, uint32_t bytes) {
  Script.Record("UnlockWritten", buffer, offset, bytes);
  // The range is recorded, but the buffer is unlocked exactly as Unlock does.
  return Resource.UnlockBuffer(buffer);
}

TDeviceResult TFakeGraphicsDevice::SetStreamSource(uint32_t stream, TBufferId buffer, uint32_t stride) {
  Script.Record("SetStreamSource", stream, buffer, stride);
  // Only stream 0 is accepted; buffer and stride are kept as the single stream.
  if (stream != 0) return TDeviceResult::InvalidCall;
  State.StreamBuffer = buffer;
  State.StreamStride = stride;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::SetIndices(TBufferId buffer, uint32_t baseVertexIndex) {
  Script.Record("SetIndices", buffer, baseVertexIndex);
  // Stored without validation; CheckDraw judges the index buffer when a draw happens.
  State.IndexBuffer = buffer;
  State.BaseVertexIndex = baseVertexIndex;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::SetVertexFormat(uint32_t vertexFormat) {
  Script.Record("SetVertexFormat", vertexFormat);
  State.VertexFormat = vertexFormat;
  return TDeviceResult::Ok;
}

TDeviceResult TFakeGraphicsDevice::DrawPrimitive(TPrimitiveKind kind, uint32_t startVertex,
                                                 uint32_t primitiveCount) {
  Script.Record("DrawPrimitive", kind, startVertex, primitiveCount);
  // A non-indexed draw passes false, with zero vertex count and start index.
  return CheckDraw(Resource, State, false, kind, startVertex, 0, 0, primitiveCount);
}

TDeviceResult TFakeGraphicsDevice::DrawIndexedPrimitive(TPrimitiveKind kind, uint32_t minIndex,
                                                        uint32_t vertexCount, uint32_t startIndex,
                                                        uint32_t primitiveCount) {
  Script.Record("DrawIndexedPrimitive", kind, minIndex, vertexCount, startIndex, primitiveCount);
  // For an indexed draw, minIndex goes in the slot a plain draw uses for its start vertex.
  return CheckDraw(Resource, State, true, kind, minIndex, vertexCount, startIndex, primitiveCount);
}

TDeviceResult TFakeGraphicsDevice::ReadBackBuffer(TRgbImage& image) {
  image.Width = Width;
  image.Height = Height;
  // Three bytes per pixel, widened to size_t before multiplying. For example, 640 by 480 gives
  // 921600 bytes.
  image.Pixels.resize(size_t{Width} * Height * 3);
  for (size_t i = 0; i < image.Pixels.size(); i += 3) {
    // The fake draws nothing, so every pixel is the last clear colour. Bits 16 to 23 give red, 8
    // to 15 green and 0 to 7 blue, and the top byte is dropped. For example, 0x00FF8000 gives 255,
    // 128, 0.
    image.Pixels[i] = static_cast<uint8_t>(ClearColor >> 16);
    image.Pixels[i + 1] = static_cast<uint8_t>(ClearColor >> 8);
    image.Pixels[i + 2] = static_cast<uint8_t>(ClearColor);
  }
  return TDeviceResult::Ok;
}

// Only sets the flag; Present reads it to decide whether to fill Presented.
void TFakeGraphicsDevice::SetFrameCapture(bool enable) { CaptureFrames = enable; }
