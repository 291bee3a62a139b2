// The graphics device on Direct3D 8. The platform's codes, records and
// matrices are Direct3D's own, so calls pass through; the device adds the ids
// of its textures and buffers, the textures bound to each stage, and reading
// the back buffer.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "platform/d3d8/d3d8_api.h"
#include "platform/graphics_device.h"

// Wraps one IDirect3DDevice8 behind the platform device. Callers get numeric ids for textures and
// buffers rather than native pointers, and the device maps each id back to its native interface
// through Textures_ and Buffers_.
class TD3D8GraphicsDevice : public TGraphicsDevice {
 public:
  // Takes the reference to device.
  TD3D8GraphicsDevice(std::shared_ptr<TD3D8Library> library, IDirect3DDevice8* device);
  ~TD3D8GraphicsDevice() override;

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
  TDeviceResult SetStreamSource(uint32_t stream, TBufferId buffer, uint32_t stride) override;
  TDeviceResult SetIndices(TBufferId buffer, uint32_t baseVertexIndex) override;
  TDeviceResult SetVertexFormat(uint32_t vertexFormat) override;
  TDeviceResult DrawPrimitive(TPrimitiveKind kind, uint32_t startVertex, uint32_t primitiveCount) override;
  TDeviceResult DrawIndexedPrimitive(TPrimitiveKind kind, uint32_t minIndex, uint32_t vertexCount,
                                     uint32_t startIndex, uint32_t primitiveCount) override;
  TDeviceResult ReadBackBuffer(TRgbImage& image) override;
  // Only sets the flag. Frames are stored in Presented_, and PresentedFrame returns a reference to
  // that member, so a reference taken earlier sees every later capture.
  void SetFrameCapture(bool enable) override { CaptureFrames_ = enable; }
  const TRgbImage& PresentedFrame() const override { return Presented_; }

 private:
  // A vertex or an index buffer.
  struct TBuffer {
    // Vertex and index buffers share this one record, so a single id map, Buffers_, serves both
    // CreateVertexBuffer and CreateIndexBuffer.
    IDirect3DVertexBuffer8* Vertices = nullptr;
    IDirect3DIndexBuffer8* Indices = nullptr;
  };

  // Maps an id back to its native texture through Textures_. By the rule on NextId_, a released id
  // finds nothing.
  IDirect3DTexture8* FindTexture(TTextureId texture) const;
  TBuffer* FindBuffer(TBufferId buffer);
  // Post-increments a single counter. The first call returns 1 and leaves NextId_ at 2, so
  // textures and buffers draw from the same sequence of numbers.
  uint32_t NewId() { return NextId_++; }

  std::shared_ptr<TD3D8Library> Library_;  // outlives the device
  // Holds the one reference that the constructor takes over.
  IDirect3DDevice8* Device_;
  // Keyed by the id's number; the value is the native texture the device hands back for that id.
  std::unordered_map<uint32_t, IDirect3DTexture8*> Textures_;
  std::unordered_map<uint32_t, TBuffer> Buffers_;
  uint32_t NextId_ = 1;  // ids are never reused, so a stale id finds nothing
  // Value-initialised, so every stage starts with the zero-valued id until SetTexture records one.
  std::array<TTextureId, MaxTextureStages> StageTextures_{};
  bool CaptureFrames_ = false;
  // Last frame captured while CaptureFrames_ is set; PresentedFrame returns it.
  TRgbImage Presented_;
};
