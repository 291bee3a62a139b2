// Stream buffers on the graphics device: write-only buffers for static
// streams, write-only dynamic ones for streams refilled every frame.
#include "engine/render/dx8_render_streams.h"

#include <cstring>

#include "engine/render/dx8_renderer.h"
#include "engine/render/dx8_translation.h"

namespace {

// Static streams get write-only buffers; streams refilled every frame also get the dynamic flag.
uint32_t StreamUsage(bool isStatic) {
  return isStatic ? DeviceUsage::WriteOnly : DeviceUsage::WriteOnly | DeviceUsage::Dynamic;
}

// Default-pool buffers are lost with the device. That is why RestoreDevice and TryResetDevice
// release them and then call RecreateBuffers.
constexpr uint32_t kDefaultPool = uint32_t(TDevicePool::Default);

}  // namespace

TDX8RenderStreams::TDX8RenderStreams(TDX8Renderer* renderer) : TRenderStreams(renderer), Owner_(renderer) {}

TDX8RenderStreams::~TDX8RenderStreams() { ReleaseBuffers(); }

// This is null when there is no owner or the owner has no device; every buffer call below then
// fails or does nothing.
TGraphicsDevice* TDX8RenderStreams::Device() const { return Owner_ ? Owner_->Device() : nullptr; }

// The id is set to None even when no device is left to release it, so a stale id is never used
// again.
void TDX8RenderStreams::Release(TBufferId& buffer) {
  if (buffer != TBufferId::None)
    if (TGraphicsDevice* device = Device()) device->ReleaseBuffer(buffer);
  buffer = TBufferId::None;
}

void TDX8RenderStreams::ReleaseBuffers() {
  for (TBufferId& buffer : VertexBuffers_) Release(buffer);
  for (TBufferId& buffer : IndexBuffers_) Release(buffer);
}

// The vertex buffer comes first, and a failure there returns before the index buffer is touched. A
// stream with no index bytes keeps no index buffer at all.
bool TDX8RenderStreams::CreateBuffers(int32_t index) {
  const TStreamInfo& info = Items[size_t(index)];
  const uint32_t usage = StreamUsage(info.Static);
  if (!CreateVertexBuffer(index, info.VertexBytes, usage, kDefaultPool)) return false;
  if (info.IndexBytes == 0) {
    Release(IndexBuffers_[size_t(index)]);
    return true;
  }
  return CreateIndexBuffer(index, info.IndexBytes, usage, kDefaultPool);
}

// Index sizes other than 2 or 4 bytes are refused with -1. The stride comes from the vertex format
// and does not change for the life of the stream.
int32_t TDX8RenderStreams::AddStream(int32_t vertexBytes, int32_t indexBytes, TVertexFormat vertexFormat,
                                     int32_t indexSize, bool isStatic) {
  if (indexSize != 2 && indexSize != 4) return -1;
  TStreamInfo info;
  info.Static = isStatic;
  info.VertexBytes = vertexBytes;
  info.IndexBytes = indexBytes;
  info.IndexSize = indexSize;
  info.Stride = int32_t(VertexSize(vertexFormat));
  info.VertexFormat = vertexFormat;
  // A result equal to Count() means no record is free, so the three parallel arrays grow together
  // by one.
  const int32_t index = FirstFreeRecord();
  if (index == Count()) {
    Items.emplace_back();
    VertexBuffers_.push_back(TBufferId::None);
    IndexBuffers_.push_back(TBufferId::None);
  }
  Items[size_t(index)] = info;
  if (CreateBuffers(index)) return index;
  // A stream whose buffers could not be made is removed again, so a failed add leaves no record
  // behind.
  RemoveStream(index);
  return -1;
}

// The record is cleared and marked free. The three arrays are then trimmed to RecordsInUse(), so
// they always keep the same length.
void TDX8RenderStreams::RemoveStream(int32_t index) {
  if (!IsStream(index)) return;
  Release(VertexBuffers_[size_t(index)]);
  Release(IndexBuffers_[size_t(index)]);
  Items[size_t(index)] = TStreamInfo{};
  Items[size_t(index)].Free = true;
  const size_t used = size_t(RecordsInUse());
  Items.resize(used);
  VertexBuffers_.resize(used);
  IndexBuffers_.resize(used);
}

// The vertex format and stride stay as they were. On failure -1 is returned, but the stream stays
// registered with its new sizes and whatever buffers CreateBuffers managed to make.
int32_t TDX8RenderStreams::ResizeStream(int32_t index, int32_t vertexBytes, int32_t indexBytes, int32_t indexSize,
                                        bool isStatic) {
  if (!IsStream(index) || (indexSize != 2 && indexSize != 4)) return -1;
  TStreamInfo& info = Items[size_t(index)];
  info.VertexBytes = vertexBytes;
  info.IndexBytes = indexBytes;
  info.IndexSize = indexSize;
  info.Static = isStatic;
  return CreateBuffers(index) ? index : -1;
}

bool TDX8RenderStreams::CreateVertexBuffer(int32_t index, int32_t bytes, uint32_t usage, uint32_t pool) {
  if (!IsStream(index)) return false;
  TBufferId& buffer = VertexBuffers_[size_t(index)];
  // The old buffer is released before anything else, so any failure below leaves the slot at None
  // rather than at an outdated buffer.
  Release(buffer);
  TGraphicsDevice* device = Device();
  if (bytes <= 0 || !device) return false;
  const uint32_t format = dx8::VertexFormatCode(Items[size_t(index)].VertexFormat);
  TBufferId created = TBufferId::None;
  if (!Succeeded(device->CreateVertexBuffer(uint32_t(bytes), usage, format, TDevicePool(pool), created)))
    return false;
  buffer = created;
  return true;
}

bool TDX8RenderStreams::CreateIndexBuffer(int32_t index, int32_t bytes, uint32_t usage, uint32_t pool) {
  if (!IsStream(index)) return false;
  TBufferId& buffer = IndexBuffers_[size_t(index)];
  Release(buffer);
  TGraphicsDevice* device = Device();
  if (bytes <= 0 || !device) return false;
  // 4-byte indices get a 32-bit index buffer and 2-byte ones a 16-bit buffer.
  const TDeviceFormat format = Items[size_t(index)].IndexSize == 4 ? TDeviceFormat::Index32 : TDeviceFormat::Index16;
  TBufferId created = TBufferId::None;
  if (!Succeeded(device->CreateIndexBuffer(uint32_t(bytes), usage, format, TDevicePool(pool), created))) return false;
  buffer = created;
  return true;
}

// Locks exactly the target range, copies the data and reports that range as written. Example:
// offset 64 and 32 bytes give the range 64 to 96.
bool TDX8RenderStreams::Write(TBufferId buffer, const void* data, int32_t bytes, int32_t offset) {
  if (bytes <= 0 || offset < 0) return false;
  void* target = Lock(buffer, offset, lock_mode::Plain, bytes);
  if (!target) return false;
  std::memcpy(target, data, size_t(bytes));
  Unlock(buffer, {uint32_t(offset), uint32_t(offset + bytes)});
  return true;
}

void* TDX8RenderStreams::Lock(TBufferId buffer, int32_t offset, int32_t mode, int32_t bytes) {
  TGraphicsDevice* device = Device();
  // A missing buffer or device, or a negative offset or size, yields nullptr, so Write reports
  // failure without copying.
  if (buffer == TBufferId::None || !device || offset < 0 || bytes < 0) return nullptr;
  void* data = nullptr;
  if (!Succeeded(device->Lock(buffer, uint32_t(offset), uint32_t(bytes), data, dx8::LockFlags(mode)))) return nullptr;
  return data;
}

void TDX8RenderStreams::Unlock(TBufferId buffer, const TWrittenRange& written) {
  TGraphicsDevice* device = Device();
  if (buffer != TBufferId::None && device) device->UnlockWritten(buffer, written.Begin, written.Bytes());
}

bool TDX8RenderStreams::WriteVertices(int32_t index, const void* data, int32_t bytes, int32_t offset) {
  return Write(VertexBuffer(index), data, bytes, offset);
}

bool TDX8RenderStreams::WriteIndices(int32_t index, const void* data, int32_t bytes, int32_t offset) {
  return Write(IndexBuffer(index), data, bytes, offset);
}

void* TDX8RenderStreams::LockVertices(int32_t index, int32_t offset, int32_t mode, int32_t bytes) {
  return Lock(VertexBuffer(index), offset, mode, bytes);
}

void* TDX8RenderStreams::LockIndices(int32_t index, int32_t offset, int32_t mode, int32_t bytes) {
  return Lock(IndexBuffer(index), offset, mode, bytes);
}

void TDX8RenderStreams::UnlockVertices(int32_t index, const TWrittenRange& written) {
  Unlock(VertexBuffer(index), written);
}

void TDX8RenderStreams::UnlockIndices(int32_t index, const TWrittenRange& written) {
  Unlock(IndexBuffer(index), written);
}

// Used-counts are zeroed for every record, because the buffer contents are gone. The first failure
// stops the walk and returns false, leaving later streams without buffers.
bool TDX8RenderStreams::RecreateBuffers() {
  for (int32_t index = 0; index < Count(); ++index) {
    Items[size_t(index)].VerticesUsed = 0;
    Items[size_t(index)].IndicesUsed = 0;
    if (!Items[size_t(index)].Free && !CreateBuffers(index)) return false;
  }
  return true;
}

// An index that is not a live stream gives None, which makes Write and Lock fail and Unlock do
// nothing.
TBufferId TDX8RenderStreams::VertexBuffer(int32_t index) const {
  return IsStream(index) ? VertexBuffers_[size_t(index)] : TBufferId::None;
}

TBufferId TDX8RenderStreams::IndexBuffer(int32_t index) const {
  return IsStream(index) ? IndexBuffers_[size_t(index)] : TBufferId::None;
}
