// The Direct3D 8 graphics device.
#include "platform/d3d8/d3d8_graphics_device.h"

#include <bit>

namespace {

// std::bit_cast requires equal sizes, and these asserts cover the four records converted by
// SetViewport, SetTransform, SetLight and SetMaterial.
static_assert(sizeof(D3DMATRIX) == sizeof(TDeviceMatrix));
static_assert(sizeof(D3DLIGHT8) == sizeof(TDeviceLight));
static_assert(sizeof(D3DMATERIAL8) == sizeof(TDeviceMaterial));
static_assert(sizeof(D3DVIEWPORT8) == sizeof(TDeviceViewport));

// Bytes per pixel of the display formats a back buffer has; 0 for others.
uint32_t BackBufferPixelBytes(D3DFORMAT format) {
  // The 32-bit formats count their unused or alpha byte. A 0 result makes ReadBackBuffer refuse
  // the surface.
  switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
      return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      return 2;
    default:
      return 0;
  }
}

// One pixel of a back-buffer format as R, G, B bytes.
void ToRgb(D3DFORMAT format, const uint8_t* pixel, uint8_t* rgb) {
  // An unknown format leaves rgb unwritten; ReadBackBuffer only calls this for formats that
  // BackBufferPixelBytes accepts.
  switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
      // The 32-bit pixel is little-endian in memory, so its bytes run B, G, R and then X or A.
      rgb[0] = pixel[2], rgb[1] = pixel[1], rgb[2] = pixel[0];
      return;
    case D3DFMT_R5G6B5: {
      // Red is in bits 11-15, green in 5-10 and blue in 0-4. Scaling maps the channel maximum to
      // 255, so a 5-bit 16 becomes 16·255/31 = 131.
      const uint32_t word = pixel[0] | pixel[1] << 8;
      rgb[0] = static_cast<uint8_t>((word >> 11 & 31) * 255 / 31);
      rgb[1] = static_cast<uint8_t>((word >> 5 & 63) * 255 / 63);
      rgb[2] = static_cast<uint8_t>((word & 31) * 255 / 31);
      return;
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      const uint32_t word = pixel[0] | pixel[1] << 8;
      // In the 5-5-5 layout red is in bits 10-14, and the top bit (alpha or unused) is ignored.
      rgb[0] = static_cast<uint8_t>((word >> 10 & 31) * 255 / 31);
      rgb[1] = static_cast<uint8_t>((word >> 5 & 31) * 255 / 31);
      rgb[2] = static_cast<uint8_t>((word & 31) * 255 / 31);
      return;
    }
    default:
      return;
  }
}

}  // namespace

// The device takes over the caller's reference to the device object and releases it in its
// destructor. Holding the library keeps d3d8.dll loaded for as long as this device exists.
TD3D8GraphicsDevice::TD3D8GraphicsDevice(std::shared_ptr<TD3D8Library> library, IDirect3DDevice8* device)
    : Library_(std::move(library)), Device_(device) {}

TD3D8GraphicsDevice::~TD3D8GraphicsDevice() {
  // The stages, stream and index bindings are cleared first, so the device no longer points at the
  // textures and buffers released below.
  for (uint32_t stage = 0; stage < MaxTextureStages; ++stage) Device_->SetTexture(stage, nullptr);
  Device_->SetStreamSource(0, nullptr, 0);
  Device_->SetIndices(nullptr, 0);
  for (auto& [id, texture] : Textures_) texture->Release();
  for (auto& [id, buffer] : Buffers_) {
    if (buffer.Vertices != nullptr) buffer.Vertices->Release();
    if (buffer.Indices != nullptr) buffer.Indices->Release();
  }
  // Members are destroyed after the destructor body, so Library_ (and the DLL) outlives this final
  // Release.
  Device_->Release();
}

// Ids are the map's keys; any id not in the map yields null.
IDirect3DTexture8* TD3D8GraphicsDevice::FindTexture(TTextureId texture) const {
  auto found = Textures_.find(static_cast<uint32_t>(texture));
  return found == Textures_.end() ? nullptr : found->second;
}

TD3D8GraphicsDevice::TBuffer* TD3D8GraphicsDevice::FindBuffer(TBufferId buffer) {
  auto found = Buffers_.find(static_cast<uint32_t>(buffer));
  return found == Buffers_.end() ? nullptr : &found->second;
}

// Only a subset of the caps is copied. On failure, caps is left untouched.
TDeviceResult TD3D8GraphicsDevice::GetDeviceCaps(TDeviceCaps& caps) {
  D3DCAPS8 native{};
  const HRESULT result = Device_->GetDeviceCaps(&native);
  if (FAILED(result)) return DeviceResult(result);
  caps.DevCaps = native.DevCaps;
  caps.PrimitiveMiscCaps = native.PrimitiveMiscCaps;
  caps.RasterCaps = native.RasterCaps;
  caps.TextureCaps = native.TextureCaps;
  caps.MaxTextureWidth = native.MaxTextureWidth;
  caps.MaxTextureHeight = native.MaxTextureHeight;
  caps.MaxTextureBlendStages = native.MaxTextureBlendStages;
  caps.MaxSimultaneousTextures = native.MaxSimultaneousTextures;
  caps.MaxActiveLights = native.MaxActiveLights;
  caps.MaxPrimitiveCount = native.MaxPrimitiveCount;
  caps.MaxVertexIndex = native.MaxVertexIndex;
  return TDeviceResult::Ok;
}

// This is how callers see DeviceLost or DeviceNotReset before trying Reset.
TDeviceResult TD3D8GraphicsDevice::TestCooperativeLevel() { return DeviceResult(Device_->TestCooperativeLevel()); }

TDeviceResult TD3D8GraphicsDevice::Reset(const TPresentParameters& parameters) {
  D3DPRESENT_PARAMETERS native = NativePresentParameters(parameters, nullptr);
  const TDeviceResult result = DeviceResult(Device_->Reset(&native));
  // A reset device starts from its defaults, with no texture on any stage.
  if (Succeeded(result)) StageTextures_.fill(TTextureId::None);
  return result;
}

// When capturing is on, the back buffer is read before Present, so Presented_ holds the frame
// being shown. A failed read leaves Presented_ empty rather than holding the previous frame.
TDeviceResult TD3D8GraphicsDevice::Present() {
  if (CaptureFrames_ && !Succeeded(ReadBackBuffer(Presented_))) Presented_ = {};
  return DeviceResult(Device_->Present(nullptr, nullptr, nullptr, nullptr));
}

TDeviceResult TD3D8GraphicsDevice::BeginScene() { return DeviceResult(Device_->BeginScene()); }

TDeviceResult TD3D8GraphicsDevice::EndScene() { return DeviceResult(Device_->EndScene()); }

// With zero rectangles, the whole render target is cleared.
TDeviceResult TD3D8GraphicsDevice::Clear(uint32_t clearFlags, uint32_t color, float z, uint32_t stencil) {
  return DeviceResult(Device_->Clear(0, nullptr, clearFlags, color, z, stencil));
}

TDeviceResult TD3D8GraphicsDevice::SetViewport(const TDeviceViewport& viewport) {
  // The reinterpretation relies on the matching layouts asserted at the top of the file.
  const auto native = std::bit_cast<D3DVIEWPORT8>(viewport);
  return DeviceResult(Device_->SetViewport(&native));
}

TDeviceResult TD3D8GraphicsDevice::SetTransform(TTransformKind kind, const TDeviceMatrix& matrix) {
  const auto native = std::bit_cast<D3DMATRIX>(matrix);
  return DeviceResult(Device_->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(kind), &native));
}

TDeviceResult TD3D8GraphicsDevice::SetLight(uint32_t index, const TDeviceLight& light) {
  const auto native = std::bit_cast<D3DLIGHT8>(light);
  return DeviceResult(Device_->SetLight(index, &native));
}

TDeviceResult TD3D8GraphicsDevice::LightEnable(uint32_t index, bool enable) {
  return DeviceResult(Device_->LightEnable(index, enable ? TRUE : FALSE));
}

TDeviceResult TD3D8GraphicsDevice::SetMaterial(const TDeviceMaterial& material) {
  const auto native = std::bit_cast<D3DMATERIAL8>(material);
  return DeviceResult(Device_->SetMaterial(&native));
}

TDeviceResult TD3D8GraphicsDevice::SetRenderState(TRenderState state, uint32_t value) {
  return DeviceResult(Device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value));
}

TDeviceResult TD3D8GraphicsDevice::SetTextureStageState(uint32_t stage, TTextureStageState state, uint32_t value) {
  return DeviceResult(
      Device_->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(state), value));
}

TDeviceResult TD3D8GraphicsDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                                 TDeviceFormat format, TDevicePool pool, TTextureId& texture) {
  // The id is set to None first, so any failure reports None. An id is only taken after the
  // texture exists.
  texture = TTextureId::None;
  IDirect3DTexture8* native = nullptr;
  const HRESULT result = Device_->CreateTexture(width, height, levels, usage, static_cast<D3DFORMAT>(format),
                                                static_cast<D3DPOOL>(pool), &native);
  if (FAILED(result)) return DeviceResult(result);
  const uint32_t id = NewId();
  // The map holds the single reference that ReleaseTexture or the destructor later releases.
  Textures_[id] = native;
  texture = static_cast<TTextureId>(id);
  return TDeviceResult::Ok;
}

void TD3D8GraphicsDevice::ReleaseTexture(TTextureId texture) {
  auto found = Textures_.find(static_cast<uint32_t>(texture));
  // An unknown id, including one already released, is ignored.
  if (found == Textures_.end()) return;
  // A stage still holding the texture lets it go with it.
  for (uint32_t stage = 0; stage < MaxTextureStages; ++stage) {
    // Both the device binding and the StageTextures_ cache are cleared, so GetTexture never
    // reports a released id.
    if (StageTextures_[stage] != texture) continue;
    Device_->SetTexture(stage, nullptr);
    StageTextures_[stage] = TTextureId::None;
  }
  found->second->Release();
  Textures_.erase(found);
}

// An unknown texture reports 0 levels.
uint32_t TD3D8GraphicsDevice::GetLevelCount(TTextureId texture) {
  IDirect3DTexture8* native = FindTexture(texture);
  return native == nullptr ? 0 : native->GetLevelCount();
}

TDeviceResult TD3D8GraphicsDevice::GetLevelDesc(TTextureId texture, uint32_t level, TTextureLevelDesc& desc) {
  IDirect3DTexture8* native = FindTexture(texture);
  if (native == nullptr) return TDeviceResult::InvalidCall;
  D3DSURFACE_DESC surface{};
  const HRESULT result = native->GetLevelDesc(level, &surface);
  if (FAILED(result)) return DeviceResult(result);
  desc.Format = static_cast<TDeviceFormat>(surface.Format);
  desc.Width = surface.Width;
  desc.Height = surface.Height;
  return TDeviceResult::Ok;
}

TDeviceResult TD3D8GraphicsDevice::LockRect(TTextureId texture, uint32_t level, TLockedRect& locked,
                                            uint32_t lockFlags) {
  IDirect3DTexture8* native = FindTexture(texture);
  if (native == nullptr) return TDeviceResult::InvalidCall;
  D3DLOCKED_RECT rect{};
  // A null rectangle locks the whole level; the pointer stays valid until UnlockRect.
  const HRESULT result = native->LockRect(level, &rect, nullptr, lockFlags);
  if (FAILED(result)) return DeviceResult(result);
  locked.Pitch = rect.Pitch;
  locked.Bits = rect.pBits;
  return TDeviceResult::Ok;
}

TDeviceResult TD3D8GraphicsDevice::UnlockRect(TTextureId texture, uint32_t level) {
  IDirect3DTexture8* native = FindTexture(texture);
  return native == nullptr ? TDeviceResult::InvalidCall : DeviceResult(native->UnlockRect(level));
}

TDeviceResult TD3D8GraphicsDevice::SetTexture(uint32_t stage, TTextureId texture) {
  IDirect3DTexture8* native = FindTexture(texture);
  // None passes as a null native texture, which unbinds the stage. Other ids must be known, and
  // the stage must be within the cached range.
  if (stage >= MaxTextureStages || (native == nullptr && texture != TTextureId::None))
    return TDeviceResult::InvalidCall;
  const TDeviceResult result = DeviceResult(Device_->SetTexture(stage, native));
  // The cache changes only when the device accepted the binding.
  if (Succeeded(result)) StageTextures_[stage] = texture;
  return result;
}

// The answer comes from the cache, not from the device.
TTextureId TD3D8GraphicsDevice::GetTexture(uint32_t stage) {
  return stage < MaxTextureStages ? StageTextures_[stage] : TTextureId::None;
}

TDeviceResult TD3D8GraphicsDevice::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t vertexFormat,
                                                      TDevicePool pool, TBufferId& buffer) {
  buffer = TBufferId::None;
  // Lock, Unlock, SetStreamSource and SetIndices tell vertex and index buffers apart by which of
  // these two pointers is set.
  TBuffer record;
  const HRESULT result =
      Device_->CreateVertexBuffer(bytes, usage, vertexFormat, static_cast<D3DPOOL>(pool), &record.Vertices);
  if (FAILED(result)) return DeviceResult(result);
  const uint32_t id = NewId();
  Buffers_[id] = record;
  buffer = static_cast<TBufferId>(id);
  return TDeviceResult::Ok;
}

TDeviceResult TD3D8GraphicsDevice::CreateIndexBuffer(uint32_t bytes, uint32_t usage, TDeviceFormat indexFormat,
                                                     TDevicePool pool, TBufferId& buffer) {
  buffer = TBufferId::None;
  TBuffer record;
  const HRESULT result = Device_->CreateIndexBuffer(bytes, usage, static_cast<D3DFORMAT>(indexFormat),
                                                    static_cast<D3DPOOL>(pool), &record.Indices);
  if (FAILED(result)) return DeviceResult(result);
  const uint32_t id = NewId();
  Buffers_[id] = record;
  buffer = static_cast<TBufferId>(id);
  return TDeviceResult::Ok;
}

void TD3D8GraphicsDevice::ReleaseBuffer(TBufferId buffer) {
  auto found = Buffers_.find(static_cast<uint32_t>(buffer));
  if (found == Buffers_.end()) return;
  if (found->second.Vertices != nullptr) found->second.Vertices->Release();
  if (found->second.Indices != nullptr) found->second.Indices->Release();
  Buffers_.erase(found);
}

// In Direct3D 8, an offset and size of 0 lock the whole buffer.
TDeviceResult TD3D8GraphicsDevice::Lock(TBufferId buffer, uint32_t offset, uint32_t bytes, void*& data,
                                        uint32_t lockFlags) {
  // Failures leave data null.
  data = nullptr;
  TBuffer* record = FindBuffer(buffer);
  if (record == nullptr) return TDeviceResult::InvalidCall;
  BYTE* bits = nullptr;
  const HRESULT result = record->Vertices != nullptr ? record->Vertices->Lock(offset, bytes, &bits, lockFlags)
                                                     : record->Indices->Lock(offset, bytes, &bits, lockFlags);
  if (FAILED(result)) return DeviceResult(result);
  data = bits;
  return TDeviceResult::Ok;
}

TDeviceResult TD3D8GraphicsDevice::Unlock(TBufferId buffer) {
  TBuffer* record = FindBuffer(buffer);
  if (record == nullptr) return TDeviceResult::InvalidCall;
  return DeviceResult(record->Vertices != nullptr ? record->Vertices->Unlock() : record->Indices->Unlock());
}

TDeviceResult TD3D8GraphicsDevice::SetStreamSource(uint32_t stream, TBufferId buffer, uint32_t stride) {
  TBuffer* record = FindBuffer(buffer);
  // None unbinds the stream; an index buffer's id is refused here.
  if (buffer != TBufferId::None && (record == nullptr || record->Vertices == nullptr))
    return TDeviceResult::InvalidCall;
  return DeviceResult(Device_->SetStreamSource(stream, record != nullptr ? record->Vertices : nullptr, stride));
}

// baseVertexIndex is added to every index read from the buffer.
TDeviceResult TD3D8GraphicsDevice::SetIndices(TBufferId buffer, uint32_t baseVertexIndex) {
  TBuffer* record = FindBuffer(buffer);
  if (buffer != TBufferId::None && (record == nullptr || record->Indices == nullptr))
    return TDeviceResult::InvalidCall;
  return DeviceResult(Device_->SetIndices(record != nullptr ? record->Indices : nullptr, baseVertexIndex));
}

// Direct3D 8 takes a fixed-function vertex format code through SetVertexShader.
TDeviceResult TD3D8GraphicsDevice::SetVertexFormat(uint32_t vertexFormat) {
  return DeviceResult(Device_->SetVertexShader(vertexFormat));
}

// The count is of primitives, not vertices: a triangle list with 2 primitives reads 6 vertices.
TDeviceResult TD3D8GraphicsDevice::DrawPrimitive(TPrimitiveKind kind, uint32_t startVertex, uint32_t primitiveCount) {
  return DeviceResult(Device_->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(kind), startVertex, primitiveCount));
}

// minIndex and vertexCount bound the range of vertices the indices may reference.
TDeviceResult TD3D8GraphicsDevice::DrawIndexedPrimitive(TPrimitiveKind kind, uint32_t minIndex, uint32_t vertexCount,
                                                        uint32_t startIndex, uint32_t primitiveCount) {
  return DeviceResult(Device_->DrawIndexedPrimitive(static_cast<D3DPRIMITIVETYPE>(kind), minIndex, vertexCount,
                                                    startIndex, primitiveCount));
}

TDeviceResult TD3D8GraphicsDevice::ReadBackBuffer(TRgbImage& image) {
  IDirect3DSurface8* backBuffer = nullptr;
  HRESULT result = Device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
  if (FAILED(result)) return DeviceResult(result);
  // The TComPtr wrappers release both surfaces on every return path below.
  const TComPtr<IDirect3DSurface8> back(backBuffer);
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  const uint32_t pixelBytes = BackBufferPixelBytes(desc.Format);
  // Unsupported formats are refused before any copy surface is made.
  if (pixelBytes == 0) return TDeviceResult::InvalidCall;
  // The back buffer lives in video memory: a system-memory copy is read.
  IDirect3DSurface8* copySurface = nullptr;
  // The copy has the back buffer's size and format, so CopyRects converts nothing.
  result = Device_->CreateImageSurface(desc.Width, desc.Height, desc.Format, &copySurface);
  if (FAILED(result)) return DeviceResult(result);
  const TComPtr<IDirect3DSurface8> copy(copySurface);
  // Null rectangle lists copy the entire surface.
  result = Device_->CopyRects(back.get(), nullptr, 0, copy.get(), nullptr);
  if (FAILED(result)) return DeviceResult(result);
  D3DLOCKED_RECT locked{};
  result = copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  if (FAILED(result)) return DeviceResult(result);
  image.Width = desc.Width;
  image.Height = desc.Height;
  // Output pixels are packed at 3 bytes each with no row padding; for example, 640×480 gives
  // 921,600 bytes.
  image.Pixels.resize(size_t{desc.Width} * desc.Height * 3);
  for (uint32_t y = 0; y < desc.Height; ++y) {
    // Rows advance by Pitch, which can be larger than Width times the pixel size.
    const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch;
    uint8_t* out = image.Pixels.data() + size_t{y} * desc.Width * 3;
    for (uint32_t x = 0; x < desc.Width; ++x) ToRgb(desc.Format, row + x * pixelBytes, out + x * 3);
  }
  // The surface is unlocked before its TComPtr releases it on return.
  copy->UnlockRect();
  return TDeviceResult::Ok;
}
