// The OpenGL graphics device: context lifecycle, loss and reset, resources,
// presentation and frame read-back. States and drawing live in
// gl_device_states.cpp and gl_device_draw.cpp.
#include "platform/gl/gl_graphics_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/gl/gl_graphics_system.h"
#include "platform/gl/gl_texture_format.h"
#include "platform/gl/gl_texture_stage.h"

namespace {

// A frame that takes longer to draw is not waited for any further.
constexpr GLuint64 kFrameWaitNanoseconds = 1000000000;

bool SupportedDepthFormat(TDeviceFormat format) {
  return format == TDeviceFormat::D16 || format == TDeviceFormat::D24S8 || format == TDeviceFormat::D24X8;
}

bool SupportedBackBufferFormat(TDeviceFormat format) {
  return format == TDeviceFormat::Unknown || format == TDeviceFormat::X8R8G8B8 ||
         format == TDeviceFormat::A8R8G8B8 || format == TDeviceFormat::R5G6B5 || format == TDeviceFormat::X1R5G5B5;
}

// The back-buffer format may be Unknown. The depth format is checked only when an automatic
// depth-stencil buffer is requested.
bool Acceptable(const TPresentParameters& parameters) {
  return SupportedBackBufferFormat(parameters.BackBufferFormat) &&
         (!parameters.EnableAutoDepthStencil || SupportedDepthFormat(parameters.AutoDepthStencilFormat));
}

GLenum BufferUsage(const TDeviceBuffer& buffer) {
  return (buffer.Usage & DeviceUsage::Dynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
}

GLenum BufferTarget(const TDeviceBuffer& buffer) {
  return buffer.Indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
}

}  // namespace

TGLGraphicsDevice::TGLGraphicsDevice(SDL_Window* window) : Window(window) {}

// Destroying the context also zeroes every GL name held by the resource records.
TGLGraphicsDevice::~TGLGraphicsDevice() { DestroyContext(); }

TDeviceResult TGLGraphicsDevice::Create(SDL_Window* window, const TPresentParameters& parameters,
                                        std::unique_ptr<TGraphicsDevice>& device) {
  // Cleared first so that the caller is left with a null device on every failure. A device whose
  // Start failed is destroyed when created goes out of scope.
  device.reset();
  if (!window) return TDeviceResult::InvalidCall;
  if (!Acceptable(parameters)) return TDeviceResult::InvalidCall;
  std::unique_ptr<TGLGraphicsDevice> created(new TGLGraphicsDevice(window));
  TDeviceResult result = created->Start(parameters);
  if (Succeeded(result)) device = std::move(created);
  return result;
}

bool TGLGraphicsDevice::CreateContext(const TPresentParameters& parameters) {
  PrepareGLWindowAttributes();
  SDL_GLContext context = SDL_GL_CreateContext(Window);
  if (!context) return false;
  // Stored before MakeCurrent and Load so that DestroyContext can delete the context if either of
  // them fails.
  Context = context;
  // Entry points are looked up only once the new context is current.
  if (SDL_GL_MakeCurrent(Window, context) != 0 || !Gl.Load()) {
    DestroyContext();
    return false;
  }
  // Immediate presentation turns vertical sync off (interval 0); any other interval waits for one
  // refresh.
  SDL_GL_SetSwapInterval(parameters.PresentationInterval == PresentInterval::Immediate ? 0 : 1);
  // Texture creation consults this flag to choose wider internal formats.
  SoftwareRenderer = IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void TGLGraphicsDevice::DestroyContext() {
  if (!Context) return;
  // Made current first so that the sync deletion and the context deletion act on this context.
  SDL_GL_MakeCurrent(Window, Context);
  // GL objects die with the context. The records keep their CPU copies, so CreateNativeObjects can
  // rebuild them.
  for (auto& [id, texture] : Resource.Textures()) texture.Native = 0;
  for (auto& [id, buffer] : Resource.Buffers()) buffer.Native = 0;
  WhiteTexture = 0;
  Sent.Forget();
  if (QueuedFrame) Gl.DeleteSync(QueuedFrame);
  QueuedFrame = nullptr;
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Context));
  Context = nullptr;
}

TDeviceResult TGLGraphicsDevice::Start(const TPresentParameters& parameters) {
  // Creates a context when there is none, as on the first start or after SimulateDeviceLoss, and
  // rebuilds every GL object. A reset of a live context only changes the swap interval.
  if (!Context) {
    if (!CreateContext(parameters)) return TDeviceResult::NotAvailable;
    CreateNativeObjects();
  } else {
    SDL_GL_SetSwapInterval(parameters.PresentationInterval == PresentInterval::Immediate ? 0 : 1);
  }
  Lost = false;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(Window, &width, &height);
  // A zero-sized drawable is treated as 1×1.
  BackBufferWidth = static_cast<uint32_t>(std::max(width, 1));
  BackBufferHeight = static_cast<uint32_t>(std::max(height, 1));
  State.SetDefaults(parameters.EnableAutoDepthStencil, BackBufferWidth, BackBufferHeight);
  Sent.Forget();  // every GL state is sent again from the defaults
  ApplyFixedState();
  Dirty = DirtyAll;
  // ~0u matches no real vertex format, so the next FlushStates re-dirties fog, lighting and
  // matrices.
  LastVertexFormat = ~0u;
  CoordinateUnits = MaxTextureStages;
  return TDeviceResult::Ok;
}

void TGLGraphicsDevice::CreateNativeObjects() {
  GLuint white = 0;
  // The white texture is what ApplyStages binds for a stage that has no usable texture.
  glGenTextures(1, &white);
  Sent.BindForEditing(white);
  static constexpr uint32_t WhitePixel = 0xFFFFFFFF;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &WhitePixel);
  // Nearest filtering without mipmaps keeps the one-level texture complete; the default
  // minification filter expects mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  WhiteTexture = white;
  for (auto& [id, texture] : Resource.Textures()) CreateNative(texture);
  for (auto& [id, buffer] : Resource.Buffers()) CreateNative(buffer);
}

void TGLGraphicsDevice::SimulateDeviceLoss() {
  // Lost stays true, and TestCooperativeLevel reports DeviceNotReset, until Reset calls Start,
  // which creates a new context.
  DestroyContext();
  Lost = true;
}

TDeviceResult TGLGraphicsDevice::GetDeviceCaps(TDeviceCaps& caps) {
  // Without a context, GL cannot be queried.
  if (!Context) return TDeviceResult::DeviceLost;
  GLint textureSize = 0, units = 0, lights = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  caps = TDeviceCaps{};
  caps.DevCaps = TDeviceCaps::DevHardwareTransformAndLight;
  caps.PrimitiveMiscCaps = TDeviceCaps::PrimitiveMiscClipTransformedVertices;
  caps.MaxTextureWidth = caps.MaxTextureHeight = static_cast<uint32_t>(textureSize);
  // The GL limits are capped at the device's own stage and light counts.
  caps.MaxSimultaneousTextures = caps.MaxTextureBlendStages =
      std::min(static_cast<uint32_t>(units), MaxTextureStages);
  caps.MaxActiveLights = std::min(static_cast<uint32_t>(lights), MaxDeviceLights);
  caps.MaxPrimitiveCount = 0xFFFFFF;
  caps.MaxVertexIndex = 0xFFFFFF;
  return TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::TestCooperativeLevel() {
  return Lost ? TDeviceResult::DeviceNotReset : TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::Reset(const TPresentParameters& parameters) {
  // A reset is refused while default-pool resources are still alive, or when the parameters are
  // not acceptable.
  if (Resource.LiveDefaultPoolResources() != 0 || !Acceptable(parameters)) return TDeviceResult::InvalidCall;
  return Start(parameters);
}

TDeviceResult TGLGraphicsDevice::Present() {
  if (!Drawable()) return TDeviceResult::DeviceLost;
  // Read before the swap, since the back buffer's contents are undefined once it has been swapped.
  if (CaptureFrames) ReadBackBuffer(Presented);
  SDL_GL_SwapWindow(Window);
  LimitQueuedFrames();
  return TDeviceResult::Ok;
}

// A window's swap hands the frame to the display, and the driver keeps its queue
// short. An offscreen surface (an EGL pbuffer) swaps nothing: a software driver
// then queues frame after frame of commands, with every buffer storage they read,
// and memory grows without end. So at most one frame stays queued.
void TGLGraphicsDevice::LimitQueuedFrames() {
  if (!Gl.FenceSync) {
    // Without fences, the frame is finished outright, so nothing stays queued.
    glFinish();
    return;
  }
  // The new frame's fence is created before waiting on the previous one. At most one frame remains
  // in flight, and each wait is bounded by kFrameWaitNanoseconds.
  GLsync frame = Gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (QueuedFrame) {
    // The flush bit makes the driver submit the fence, so the wait can complete.
    Gl.ClientWaitSync(QueuedFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
    Gl.DeleteSync(QueuedFrame);
  }
  QueuedFrame = frame;
}

TDeviceResult TGLGraphicsDevice::BeginScene() { return TDeviceResult::Ok; }

TDeviceResult TGLGraphicsDevice::EndScene() { return TDeviceResult::Ok; }

TDeviceResult TGLGraphicsDevice::Clear(uint32_t clearFlags, uint32_t color, float z, uint32_t stencil) {
  // Clearing without a drawable context does nothing but still reports success.
  if (!Drawable()) return TDeviceResult::Ok;
  // The viewport must be current, because the scissor box that limits the clear is set from it.
  if (Dirty & DirtyViewport) ApplyViewport();
  GLbitfield mask = 0;
  if (clearFlags & ClearFlags::Target) {
    TGLColor rgba = UnpackArgb(color);
    if (Sent.ClearColor.Changes(rgba)) glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    SendColorMask({GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE});
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (clearFlags & ClearFlags::ZBuffer) {
    if (Sent.ClearDepth.Changes(z)) glClearDepth(z);
    SendDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (clearFlags & ClearFlags::Stencil) {
    if (Sent.ClearStencil.Changes(static_cast<GLint>(stencil))) glClearStencil(static_cast<GLint>(stencil));
    SendStencilMask(~0u);
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  // The clear covers the viewport only, as the scissor box gives it.
  Sent.Switch(GL_SCISSOR_TEST, true);
  glClear(mask);
  Sent.Switch(GL_SCISSOR_TEST, false);
  // The next FlushStates restores the colour, depth and stencil write masks from the render
  // states.
  Dirty |= DirtyRaster | DirtyDepth;  // the write masks changed
  return TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::SetViewport(const TDeviceViewport& viewport) {
  // A bitwise comparison, so a repeated identical viewport causes no work.
  if (SameBits(State.Viewport, viewport)) return TDeviceResult::Ok;
  State.Viewport = viewport;
  // The Screen-path projection is built from the viewport, so the matrices must be rebuilt as
  // well.
  Dirty |= DirtyViewport | DirtyMatrices;
  return TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::SetTransform(TTransformKind kind, const TDeviceMatrix& matrix) {
  TDeviceMatrix* slot = State.Transform(kind);
  if (!slot) return TDeviceResult::InvalidCall;
  if (SameBits(*slot, matrix)) return TDeviceResult::Ok;
  *slot = matrix;
  Dirty |= DirtyMatrices;
  // Light positions are specified through the view matrix, so a new view re-sends the lights.
  if (kind == TTransformKind::View) Dirty |= DirtyLights;
  return TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::SetLight(uint32_t index, const TDeviceLight& light) {
  if (index >= MaxDeviceLights) return TDeviceResult::InvalidCall;
  if (SameBits(State.Lights[index], light)) return TDeviceResult::Ok;
  State.Lights[index] = light;
  Dirty |= DirtyLights;
  return TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::LightEnable(uint32_t index, bool enable) {
  if (index >= MaxDeviceLights) return TDeviceResult::InvalidCall;
  if (State.LightEnabled[index] == enable) return TDeviceResult::Ok;
  State.LightEnabled[index] = enable;
  Dirty |= DirtyLights;
  return TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::SetMaterial(const TDeviceMaterial& material) {
  if (SameBits(State.Material, material)) return TDeviceResult::Ok;
  State.Material = material;
  Dirty |= DirtyLighting;
  return TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::SetRenderState(TRenderState state, uint32_t value) {
  uint32_t number = static_cast<uint32_t>(state);
  // Out-of-range states are rejected. An unchanged value dirties nothing.
  if (number >= RenderStateCount) return TDeviceResult::InvalidCall;
  if (State.Render[number] == value) return TDeviceResult::Ok;
  State.Render[number] = value;
  switch (state) {
    case TRenderState::AlphaBlendEnable:
    case TRenderState::SrcBlend:
    case TRenderState::DestBlend:
    case TRenderState::BlendOp: Dirty |= DirtyBlend; break;
    case TRenderState::AlphaTestEnable:
    case TRenderState::AlphaFunc:
    case TRenderState::AlphaRef: Dirty |= DirtyAlphaTest; break;
    case TRenderState::ZEnable:
    case TRenderState::ZWriteEnable:
    case TRenderState::ZFunc: Dirty |= DirtyDepth; break;
    case TRenderState::CullMode: Dirty |= DirtyCull; break;
    case TRenderState::FogEnable:
    case TRenderState::FogColor:
    case TRenderState::FogTableMode:
    case TRenderState::FogVertexMode:
    case TRenderState::FogStart:
    case TRenderState::FogEnd:
    case TRenderState::FogDensity:
    case TRenderState::RangeFogEnable: Dirty |= DirtyFog; break;
    case TRenderState::Lighting:
    case TRenderState::Ambient:
    case TRenderState::SpecularEnable:
    case TRenderState::LocalViewer:
    case TRenderState::NormalizeNormals:
    case TRenderState::ColorVertex:
    case TRenderState::DiffuseMaterialSource:
    case TRenderState::SpecularMaterialSource:
    case TRenderState::AmbientMaterialSource:
    case TRenderState::EmissiveMaterialSource: Dirty |= DirtyLighting; break;
    case TRenderState::TextureFactor: Dirty |= DirtyStages; break;
    case TRenderState::VertexBlend: Dirty |= DirtyMatrices; break;
    default: Dirty |= DirtyRaster; break;
  }
  return TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::SetTextureStageState(uint32_t stage, TTextureStageState state, uint32_t value) {
  uint32_t number = static_cast<uint32_t>(state);
  if (stage >= MaxTextureStages || number >= TextureStageStateCount) return TDeviceResult::InvalidCall;
  // A changed value in any stage state dirties all the stages, which are re-applied together.
  if (State.Stages[stage][number] != value) {
    State.Stages[stage][number] = value;
    Dirty |= DirtyStages;
  }
  return TDeviceResult::Ok;
}

// ---- Textures ------------------------------------------------------------------------

void TGLGraphicsDevice::CreateNative(TDeviceTexture& texture) {
  // Without a context, Native stays 0; CreateNativeObjects builds the object when a context is
  // started.
  if (!Context) return;
  GLuint name = 0;
  glGenTextures(1, &name);
  Sent.ForgetTexture(name);  // a name may come back for a new object
  Sent.BindForEditing(name);
  // Caps the mipmap chain at the levels actually uploaded, so the texture is complete. For
  // example, 3 levels gives a maximum level of 2.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(texture.Levels.size()) - 1);
  texture.Native = name;
  TGLTextureFormat format = GLTextureFormat(texture.Format);
  // A software renderer is given a wider internal format than the one the device format maps to.
  const GLint internalFormat = SoftwareRenderer ? WideInternalFormat(format.InternalFormat) : format.InternalFormat;
  for (uint32_t level = 0; level < texture.Levels.size(); ++level) {
    const TTextureLevel& bits = texture.Levels[level];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), internalFormat, static_cast<GLsizei>(bits.Width),
                 static_cast<GLsizei>(bits.Height), 0, format.Format, format.Type, bits.Bits.data());
  }
  // BindForEditing changed a unit's binding, so the stages must be applied again before the next
  // draw.
  Dirty |= DirtyStages;
}

void TGLGraphicsDevice::UploadLevel(const TDeviceTexture& texture, uint32_t level) {
  // The whole level is re-sent from the CPU copy. Nothing is sent while there is no context or no
  // GL object.
  if (!texture.Native || !Context) return;
  const TTextureLevel& bits = texture.Levels[level];
  TGLTextureFormat format = GLTextureFormat(texture.Format);
  Sent.BindForEditing(texture.Native);
  glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(bits.Width),
                  static_cast<GLsizei>(bits.Height), format.Format, format.Type, bits.Bits.data());
  Dirty |= DirtyStages;
}

TDeviceResult TGLGraphicsDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                               TDeviceFormat format, TDevicePool pool, TTextureId& texture) {
  texture = TTextureId::None;
  // A format with no GL pixel format is rejected before any record is created.
  if (!GLTextureFormat(format).Format) return TDeviceResult::InvalidCall;
  TDeviceResult result = Resource.CreateTexture(width, height, levels, usage, format, pool, texture);
  if (Succeeded(result)) CreateNative(*Resource.FindTexture(texture));
  return result;
}

void TGLGraphicsDevice::ReleaseTexture(TTextureId texture) {
  TDeviceTexture* record = Resource.FindTexture(texture);
  if (!record) return;
  if (record->Native && Context) {
    GLuint name = record->Native;
    glDeleteTextures(1, &name);
    // The name is forgotten so that the cache does not treat a future object reusing this name as
    // already bound.
    Sent.ForgetTexture(name);
  }
  Resource.Remove(texture);
  Dirty |= DirtyStages;
}

uint32_t TGLGraphicsDevice::GetLevelCount(TTextureId texture) { return Resource.LevelCount(texture); }

TDeviceResult TGLGraphicsDevice::GetLevelDesc(TTextureId texture, uint32_t level, TTextureLevelDesc& desc) {
  return Resource.LevelDesc(texture, level, desc);
}

TDeviceResult TGLGraphicsDevice::LockRect(TTextureId texture, uint32_t level, TLockedRect& locked, uint32_t) {
  // Locking only exposes the CPU copy of the level; GL receives the level when it is unlocked.
  return Resource.LockLevel(texture, level, locked);
}

TDeviceResult TGLGraphicsDevice::UnlockRect(TTextureId texture, uint32_t level) {
  TDeviceResult result = Resource.UnlockLevel(texture, level);
  if (Succeeded(result)) UploadLevel(*Resource.FindTexture(texture), level);
  return result;
}

TDeviceResult TGLGraphicsDevice::SetTexture(uint32_t stage, TTextureId texture) {
  if (stage >= MaxTextureStages) return TDeviceResult::InvalidCall;
  if (State.Textures[stage] == texture) return TDeviceResult::Ok;
  State.Textures[stage] = texture;
  Dirty |= DirtyStages;
  return TDeviceResult::Ok;
}

TTextureId TGLGraphicsDevice::GetTexture(uint32_t stage) {
  return stage < MaxTextureStages ? State.Textures[stage] : TTextureId::None;
}

// ---- Buffers ------------------------------------------------------------------------

void TGLGraphicsDevice::CreateNative(TDeviceBuffer& buffer) {
  if (!Context) return;
  GLuint name = 0;
  Gl.GenBuffers(1, &name);
  // The buffer is uploaded whole from its CPU copy, bound to the element-array or array target
  // according to its kind.
  Gl.BindBuffer(BufferTarget(buffer), name);
  Gl.BufferData(BufferTarget(buffer), static_cast<GLsizeiptr>(buffer.Bytes.size()), buffer.Bytes.data(),
                BufferUsage(buffer));
  buffer.Native = name;
}

TDeviceResult TGLGraphicsDevice::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t vertexFormat,
                                                    TDevicePool pool, TBufferId& buffer) {
  TDeviceResult result = Resource.CreateVertexBuffer(bytes, usage, vertexFormat, pool, buffer);
  if (Succeeded(result)) CreateNative(*Resource.FindBuffer(buffer));
  return result;
}

TDeviceResult TGLGraphicsDevice::CreateIndexBuffer(uint32_t bytes, uint32_t usage, TDeviceFormat indexFormat,
                                                   TDevicePool pool, TBufferId& buffer) {
  TDeviceResult result = Resource.CreateIndexBuffer(bytes, usage, indexFormat, pool, buffer);
  if (Succeeded(result)) CreateNative(*Resource.FindBuffer(buffer));
  return result;
}

void TGLGraphicsDevice::ReleaseBuffer(TBufferId buffer) {
  TDeviceBuffer* record = Resource.FindBuffer(buffer);
  if (!record) return;
  if (record->Native && Context) {
    GLuint name = record->Native;
    Gl.DeleteBuffers(1, &name);
  }
  Resource.Remove(buffer);
  // Forces the next FlushStates to redo fog, lighting and matrices, as after Start.
  LastVertexFormat = ~0u;
}

TDeviceResult TGLGraphicsDevice::Lock(TBufferId buffer, uint32_t offset, uint32_t bytes, void*& data,
                                      uint32_t lockFlags) {
  return Resource.LockBuffer(buffer, offset, bytes, lockFlags, data);
}

TDeviceResult TGLGraphicsDevice::Unlock(TBufferId buffer) {
  const TDeviceBuffer* record = Resource.FindBuffer(buffer);
  if (!record) return TDeviceResult::InvalidCall;
  // The whole locked range is treated as written.
  return UnlockWritten(buffer, record->LockOffset, record->LockBytes);
}

TDeviceResult TGLGraphicsDevice::UnlockWritten(TBufferId buffer, uint32_t offset, uint32_t bytes) {
  TDeviceResult result = Resource.UnlockBuffer(buffer);
  TDeviceBuffer* record = Resource.FindBuffer(buffer);
  // record is dereferenced only after the unlock has succeeded. Without a GL object or a context,
  // the CPU copy alone is updated.
  if (!Succeeded(result) || !record->Native || !Context) return result;
  // The bytes written inside the lock are all that GL needs; unchanged ones are not sent again.
  const uint64_t begin = std::max<uint64_t>(offset, record->LockOffset);
  // The written range is clipped to the locked range, in 64 bits so that offset + bytes cannot
  // overflow. For example, a lock at 100 for 50 bytes with a write at 120 for 100 bytes gives
  // 120..150, so 30 bytes are sent.
  const uint64_t end = std::min<uint64_t>(uint64_t{offset} + bytes, uint64_t{record->LockOffset} + record->LockBytes);
  const bool discard = (record->LockFlags & DeviceLock::Discard) != 0;
  // A discard lock re-creates the storage even when nothing was written.
  if (!discard && end <= begin) return result;
  GLenum target = BufferTarget(*record);
  Gl.BindBuffer(target, record->Native);
  // Discard: fresh storage, so draws already issued keep reading the old one.
  if (discard) Gl.BufferData(target, static_cast<GLsizeiptr>(record->Bytes.size()), nullptr, BufferUsage(*record));
  if (end > begin)
    Gl.BufferSubData(target, static_cast<GLintptr>(begin), static_cast<GLsizeiptr>(end - begin),
                     record->Bytes.data() + begin);
  return result;
}

TDeviceResult TGLGraphicsDevice::SetStreamSource(uint32_t stream, TBufferId buffer, uint32_t stride) {
  // Only stream 0 is supported.
  if (stream != 0) return TDeviceResult::InvalidCall;
  State.StreamBuffer = buffer;
  State.StreamStride = stride;
  return TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::SetIndices(TBufferId buffer, uint32_t baseVertexIndex) {
  State.IndexBuffer = buffer;
  State.BaseVertexIndex = baseVertexIndex;
  return TDeviceResult::Ok;
}

TDeviceResult TGLGraphicsDevice::SetVertexFormat(uint32_t vertexFormat) {
  State.VertexFormat = vertexFormat;
  return TDeviceResult::Ok;
}

// ---- Frame read-back ------------------------------------------------------------------

TDeviceResult TGLGraphicsDevice::ReadBackBuffer(TRgbImage& image) {
  if (!Drawable()) return TDeviceResult::DeviceLost;
  image.Width = BackBufferWidth;
  image.Height = BackBufferHeight;
  // Rows are width × 3 bytes with no padding, which the pack alignment of 1 below guarantees.
  size_t row = size_t{BackBufferWidth} * 3;
  std::vector<uint8_t> bottomUp(row * BackBufferHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, static_cast<GLsizei>(BackBufferWidth), static_cast<GLsizei>(BackBufferHeight), GL_RGB,
               GL_UNSIGNED_BYTE, bottomUp.data());
  image.Pixels.resize(bottomUp.size());
  for (uint32_t y = 0; y < BackBufferHeight; ++y)
    std::memcpy(&image.Pixels[y * row], &bottomUp[(BackBufferHeight - 1 - y) * row], row);
  return TDeviceResult::Ok;
}

// Present reads this flag on each frame and copies the back buffer into Presented before swapping.
void TGLGraphicsDevice::SetFrameCapture(bool enable) { CaptureFrames = enable; }
