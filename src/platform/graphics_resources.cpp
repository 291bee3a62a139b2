// System-memory records of device textures and buffers.
#include "platform/graphics_resources.h"

#include <algorithm>

#include "platform/graphics_device_state.h"
#include "platform/graphics_layout.h"

namespace {
constexpr uint32_t MaxResourceBytes = 1u << 30;  // refuse absurd sizes instead of failing to allocate
}

TDeviceResult TDeviceResources::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                              TDeviceFormat format, TDevicePool pool, TTextureId& texture) {
  // The output is cleared first so that every failure leaves the caller holding no id.
  texture = TTextureId::None;
  uint32_t bytes = TextureFormatBytes(format);
  if (width == 0 || height == 0 || bytes == 0 || usage != 0) return TDeviceResult::InvalidCall;
  // The product is widened to 64 bits so width*height*bytes cannot wrap before the comparison;
  // only the top level is measured against the cap.
  if (uint64_t{width} * height * bytes > MaxResourceBytes) return TDeviceResult::OutOfVideoMemory;
  uint32_t chain = FullMipChainLength(width, height);
  TDeviceTexture record;
  record.Format = format;
  record.Pool = pool;
  record.Usage = usage;
  // A levels value of 0 means the full chain, and a larger request is cut back to it. For example,
  // 8x2 with levels 0 gives 8x2, 4x1, 2x1 and 1x1.
  uint32_t count = levels == 0 ? chain : std::min(levels, chain);
  for (uint32_t i = 0; i < count; ++i) {
    TTextureLevel level;
    // The max keeps the shorter side at 1 while the longer side goes on halving.
    level.Width = std::max(1u, width >> i);
    level.Height = std::max(1u, height >> i);
    level.Pitch = level.Width * bytes;
    // Rows are packed tightly, with the pitch equal to width times bytes, and every level starts
    // zeroed.
    level.Bits.assign(size_t{level.Pitch} * level.Height, 0);
    record.Levels.push_back(std::move(level));
  }
  // Textures and buffers draw ids from the same counter, so an id never names both a texture and a
  // buffer.
  uint32_t id = NextId++;
  TexturesById.emplace(id, std::move(record));
  texture = static_cast<TTextureId>(id);
  return TDeviceResult::Ok;
}

TDeviceTexture* TDeviceResources::FindTexture(TTextureId texture) {
  auto found = TexturesById.find(static_cast<uint32_t>(texture));
  return found == TexturesById.end() ? nullptr : &found->second;
}

uint32_t TDeviceResources::LevelCount(TTextureId texture) {
  const TDeviceTexture* record = FindTexture(texture);
  return record ? static_cast<uint32_t>(record->Levels.size()) : 0;
}

TDeviceResult TDeviceResources::LevelDesc(TTextureId texture, uint32_t level, TTextureLevelDesc& desc) {
  const TDeviceTexture* record = FindTexture(texture);
  if (!record || level >= record->Levels.size()) return TDeviceResult::InvalidCall;
  desc = {record->Format, record->Levels[level].Width, record->Levels[level].Height};
  return TDeviceResult::Ok;
}

TDeviceResult TDeviceResources::LockLevel(TTextureId texture, uint32_t level, TLockedRect& locked) {
  TDeviceTexture* record = FindTexture(texture);
  // Each level locks on its own bit; locking a level that is already locked, or unlocking one that
  // is not, returns InvalidCall.
  if (!record || level >= record->Levels.size() || (record->LockedLevels & (1u << level)))
    return TDeviceResult::InvalidCall;
  record->LockedLevels |= 1u << level;
  locked.Pitch = static_cast<int32_t>(record->Levels[level].Pitch);
  locked.Bits = record->Levels[level].Bits.data();
  return TDeviceResult::Ok;
}

TDeviceResult TDeviceResources::UnlockLevel(TTextureId texture, uint32_t level) {
  TDeviceTexture* record = FindTexture(texture);
  if (!record || level >= record->Levels.size() || !(record->LockedLevels & (1u << level)))
    return TDeviceResult::InvalidCall;
  record->LockedLevels &= ~(1u << level);
  return TDeviceResult::Ok;
}

TDeviceResult TDeviceResources::AddBuffer(TDeviceBuffer record, uint32_t bytes, TBufferId& buffer) {
  buffer = TBufferId::None;
  if (bytes == 0) return TDeviceResult::InvalidCall;
  if (bytes > MaxResourceBytes) return TDeviceResult::OutOfVideoMemory;
  record.Bytes.assign(bytes, 0);
  uint32_t id = NextId++;
  BuffersById.emplace(id, std::move(record));
  buffer = static_cast<TBufferId>(id);
  return TDeviceResult::Ok;
}

TDeviceResult TDeviceResources::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t vertexFormat,
                                                   TDevicePool pool, TBufferId& buffer) {
  TDeviceBuffer record;
  record.Usage = usage;
  record.VertexFormat = vertexFormat;
  record.Pool = pool;
  return AddBuffer(std::move(record), bytes, buffer);
}

TDeviceResult TDeviceResources::CreateIndexBuffer(uint32_t bytes, uint32_t usage, TDeviceFormat indexFormat,
                                                  TDevicePool pool, TBufferId& buffer) {
  buffer = TBufferId::None;
  if (indexFormat != TDeviceFormat::Index16 && indexFormat != TDeviceFormat::Index32)
    return TDeviceResult::InvalidCall;
  TDeviceBuffer record;
  record.Indices = true;
  record.Usage = usage;
  record.IndexFormat = indexFormat;
  record.Pool = pool;
  return AddBuffer(std::move(record), bytes, buffer);
}

TDeviceBuffer* TDeviceResources::FindBuffer(TBufferId buffer) {
  auto found = BuffersById.find(static_cast<uint32_t>(buffer));
  return found == BuffersById.end() ? nullptr : &found->second;
}

TDeviceResult TDeviceResources::LockBuffer(TBufferId buffer, uint32_t offset, uint32_t bytes, uint32_t flags,
                                           void*& data) {
  data = nullptr;
  TDeviceBuffer* record = FindBuffer(buffer);
  if (!record || record->Locked) return TDeviceResult::InvalidCall;
  uint32_t size = static_cast<uint32_t>(record->Bytes.size());
  // The offset may equal the size. The check computes size - offset only after offset <= size is
  // known, so it cannot wrap. For example, with size 100 and offset 40, bytes 0 locks the
  // remaining 60, and bytes 61 is refused.
  if (offset > size || (bytes != 0 && bytes > size - offset)) return TDeviceResult::InvalidCall;
  record->Locked = true;
  record->LockOffset = offset;
  record->LockBytes = bytes == 0 ? size - offset : bytes;
  record->LockFlags = flags;
  data = record->Bytes.data() + offset;
  return TDeviceResult::Ok;
}

TDeviceResult TDeviceResources::UnlockBuffer(TBufferId buffer) {
  TDeviceBuffer* record = FindBuffer(buffer);
  if (!record || !record->Locked) return TDeviceResult::InvalidCall;
  record->Locked = false;
  return TDeviceResult::Ok;
}

// A record is erased whether or not it is locked.
bool TDeviceResources::Remove(TTextureId texture) { return TexturesById.erase(static_cast<uint32_t>(texture)) > 0; }

bool TDeviceResources::Remove(TBufferId buffer) { return BuffersById.erase(static_cast<uint32_t>(buffer)) > 0; }

// Each comparison adds 0 or 1, and textures and buffers are counted together.
uint32_t TDeviceResources::LiveDefaultPoolResources() const {
  uint32_t count = 0;
  for (const auto& [id, texture] : TexturesById) count += texture.Pool == TDevicePool::Default;
  for (const auto& [id, buffer] : BuffersById) count += buffer.Pool == TDevicePool::Default;
  return count;
}

TDeviceResult CheckDraw(TDeviceResources& resources, const TDeviceStates& states, bool indexed, TPrimitiveKind kind,
                        uint32_t firstVertex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) {
  // A count of zero covers both an unknown kind and zero primitives.
  uint32_t elements = PrimitiveVertexCount(kind, primitiveCount);
  if (elements == 0) return TDeviceResult::InvalidCall;
  const TDeviceBuffer* vertices = resources.FindBuffer(states.StreamBuffer);
  if (!vertices || vertices->Locked) return TDeviceResult::InvalidCall;
  if (!indexed) {
    // A non-indexed draw reads one element per vertex at the stream stride, starting at
    // firstVertex. A stride of 0 fails inside HoldsElements.
    return HoldsElements(*vertices, states.StreamStride, firstVertex, elements) ? TDeviceResult::Ok
                                                                                : TDeviceResult::InvalidCall;
  }
  const TDeviceBuffer* indices = resources.FindBuffer(states.IndexBuffer);
  if (!indices || indices->Locked || !indices->Indices) return TDeviceResult::InvalidCall;
  // The base index is widened to 64 bits so base + firstVertex cannot wrap. For example, a
  // triangle list of 2 primitives uses 6 indices; starting at index 3 with 16-bit indices, the
  // buffer needs (3+6)*2 = 18 bytes.
  bool fits = HoldsElements(*vertices, states.StreamStride, uint64_t{states.BaseVertexIndex} + firstVertex,
                            vertexCount) &&
              HoldsElements(*indices, IndexBytes(*indices), startIndex, elements);
  return fits ? TDeviceResult::Ok : TDeviceResult::InvalidCall;
}
