// The graphics device on OpenGL 2.1 fixed function in an SDL GL context.
// Device matrices (row vectors, left-handed, depth 0..1) are converted to GL
// in one place; buffers and textures keep a system-memory copy, so losing
// the context loses nothing that Reset cannot bring back.
#pragma once

#include <memory>
#include <vector>

#include "platform/gl/gl_functions.h"
#include "platform/gl/gl_state_cache.h"
#include "platform/graphics_device.h"
#include "platform/graphics_device_state.h"
#include "platform/graphics_layout.h"
#include "platform/graphics_resources.h"

struct SDL_Window;

class TGLGraphicsDevice : public TGraphicsDevice {
 public:
  // Creates the GL context on window; NotAvailable when that fails, InvalidCall
  // for parameters the device cannot meet.
  static TDeviceResult Create(SDL_Window* window, const TPresentParameters& parameters,
                              std::unique_ptr<TGraphicsDevice>& device);
  ~TGLGraphicsDevice() override;

  // Loses the GL context as a display change would: Present answers
  // DeviceLost and TestCooperativeLevel DeviceNotReset until Reset succeeds.
  void SimulateDeviceLoss();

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
  TDeviceResult ReadBackBuffer(TRgbImage& image) override;
  void SetFrameCapture(bool enable) override;
  const TRgbImage& PresentedFrame() const override { return Presented; }

 private:
  // How the vertices of a draw reach GL.
  enum class TVertexPath { Transform, Blend, Screen };
  // Groups of GL state brought up to date before the next draw.
  enum TDirty : uint32_t {
    DirtyBlend = 1, DirtyAlphaTest = 2, DirtyDepth = 4, DirtyCull = 8, DirtyFog = 16, DirtyLighting = 32,
    DirtyLights = 64, DirtyRaster = 128, DirtyStages = 256, DirtyMatrices = 512, DirtyViewport = 1024,
    DirtyAll = 2047,
  };

  explicit TGLGraphicsDevice(SDL_Window* window);
  TDeviceResult Start(const TPresentParameters& parameters);
  bool CreateContext(const TPresentParameters& parameters);
  void DestroyContext();
  void CreateNativeObjects();
  void CreateNative(TDeviceTexture& texture);
  void CreateNative(TDeviceBuffer& buffer);
  void UploadLevel(const TDeviceTexture& texture, uint32_t level);

  // State application (gl_device_states.cpp).
  void ApplyFixedState();
  void FlushStates(TVertexPath path, const TVertexLayout& layout);
  void ApplyBlend();
  void ApplyAlphaTest();
  void ApplyDepth();
  void ApplyCull();
  void ApplyFog(TVertexPath path);
  void ApplyLighting(TVertexPath path, const TVertexLayout& layout);
  void ApplyLights();
  void ApplyRaster();
  void ApplyStages();
  void ApplyMatrices(TVertexPath path);
  void ApplyViewport();
  void SendColorMask(const std::array<GLboolean, 4>& mask);
  void SendDepthMask(GLboolean mask);
  void SendStencilMask(GLuint mask);

  // Drawing (gl_device_draw.cpp).
  TVertexPath PathFor(const TVertexLayout& layout) const;
  TDeviceResult Draw(bool indexed, TPrimitiveKind kind, uint32_t firstVertex, uint32_t vertexCount,
                     uint32_t startIndex, uint32_t primitiveCount);
  const uint8_t* BlendVertices(const TDeviceBuffer& source, const TVertexLayout& layout, uint32_t first, uint32_t count);
  void BindVertexArrays(const TVertexLayout& layout, uint32_t stride, const uint8_t* base);
  bool Drawable() const { return Context != nullptr && !Lost; }
  // After a swap: waits until the frame before this one is drawn.
  void LimitQueuedFrames();

  SDL_Window* Window;
  void* Context = nullptr;
  bool Lost = false;
  TGLFunctions Gl;
  TGLStateCache Sent{Gl};  // what GL holds now, as far as this device sent it
  uint32_t BackBufferWidth = 0, BackBufferHeight = 0;
  TDeviceStates State;
  TDeviceResources Resource;
  uint32_t Dirty = DirtyAll;
  TVertexPath LastPath = TVertexPath::Transform;
  uint32_t LastVertexFormat = ~0u;
  uint32_t WhiteTexture = 0;  // sampled by enabled stages that have no texture
  uint32_t ActiveUnits = 0;   // texture units the last draw enabled
  uint32_t CoordinateUnits = MaxTextureStages;  // units that may have a coordinate array on
  std::vector<uint8_t> BlendedVertices;
  bool CaptureFrames = false;
  TRgbImage Presented;
  GLsync QueuedFrame = nullptr;  // the fence after the last frame presented
  bool SoftwareRenderer = false;  // GL rasterises on the CPU: textures are kept in 8-bit channels
};
