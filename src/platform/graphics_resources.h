// The textures and buffers of a graphics device as system-memory records:
// creation with its checks, whole-level and byte-range locks, release, and
// the count of default-pool resources that blocks a reset. A device adds its
// own native object to each record.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/graphics_device.h"

struct TDeviceStates;

struct TTextureLevel {
  uint32_t Width = 0, Height = 0, Pitch = 0;
  std::vector<uint8_t> Bits;
};

struct TDeviceTexture {
  TDeviceFormat Format = TDeviceFormat::Unknown;
  TDevicePool Pool = TDevicePool::Managed;
  uint32_t Usage = 0;
  std::vector<TTextureLevel> Levels;
  uint32_t LockedLevels = 0;  // bit per level
  uint32_t Native = 0;        // the device's own object, 0 for none
};

struct TDeviceBuffer {
  bool Indices = false;
  uint32_t Usage = 0;
  uint32_t VertexFormat = 0;
  TDeviceFormat IndexFormat = TDeviceFormat::Unknown;
  TDevicePool Pool = TDevicePool::Default;
  std::vector<uint8_t> Bytes;
  bool Locked = false;
  uint32_t LockOffset = 0, LockBytes = 0, LockFlags = 0;
  uint32_t Native = 0;
};

class TDeviceResources {
 public:
  // InvalidCall for a zero size, a format without a pixel size or a usage
  // other than plain textures.
  TDeviceResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                              TDeviceFormat format, TDevicePool pool, TTextureId& texture);
  TDeviceTexture* FindTexture(TTextureId texture);
  uint32_t LevelCount(TTextureId texture);  // 0 for no texture
  TDeviceResult LevelDesc(TTextureId texture, uint32_t level, TTextureLevelDesc& desc);
  TDeviceResult LockLevel(TTextureId texture, uint32_t level, TLockedRect& locked);
  TDeviceResult UnlockLevel(TTextureId texture, uint32_t level);

  // InvalidCall for zero bytes or an index format other than 16/32 bits.
  TDeviceResult CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t vertexFormat, TDevicePool pool,
                                   TBufferId& buffer);
  TDeviceResult CreateIndexBuffer(uint32_t bytes, uint32_t usage, TDeviceFormat indexFormat, TDevicePool pool,
                                  TBufferId& buffer);
  TDeviceBuffer* FindBuffer(TBufferId buffer);
  // Range past the end or a buffer locked already: InvalidCall.
  TDeviceResult LockBuffer(TBufferId buffer, uint32_t offset, uint32_t bytes, uint32_t flags, void*& data);
  TDeviceResult UnlockBuffer(TBufferId buffer);

  // Removes the record; false when there is none.
  bool Remove(TTextureId texture);
  bool Remove(TBufferId buffer);

  uint32_t LiveDefaultPoolResources() const;
  std::unordered_map<uint32_t, TDeviceTexture>& Textures() { return TexturesById; }
  std::unordered_map<uint32_t, TDeviceBuffer>& Buffers() { return BuffersById; }

 private:
  TDeviceResult AddBuffer(TDeviceBuffer record, uint32_t bytes, TBufferId& buffer);

  std::unordered_map<uint32_t, TDeviceTexture> TexturesById;
  std::unordered_map<uint32_t, TDeviceBuffer> BuffersById;
  uint32_t NextId = 1;  // ids are never reused, so a stale id finds nothing
};

// Bytes per index of an index buffer.
inline uint32_t IndexBytes(const TDeviceBuffer& buffer) {
  return buffer.IndexFormat == TDeviceFormat::Index32 ? 4 : 2;
}

// Whether elements [first, first + count) of elementBytes each lie inside the buffer.
inline bool HoldsElements(const TDeviceBuffer& buffer, uint32_t elementBytes, uint64_t first, uint64_t count) {
  return elementBytes != 0 && (first + count) * elementBytes <= buffer.Bytes.size();
}

// Checks a draw against the buffers the states bind: InvalidCall when the
// kind is unknown or a buffer is missing, locked or too short. Non-indexed
// draws read vertices from firstVertex; indexed ones from the base vertex
// plus firstVertex (the smallest index), indices from startIndex.
TDeviceResult CheckDraw(TDeviceResources& resources, const TDeviceStates& states, bool indexed, TPrimitiveKind kind,
                        uint32_t firstVertex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount);
