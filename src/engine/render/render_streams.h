// TRenderStreams: the renderer's vertex/index buffer pairs that the mesh
// managers write meshes into, one TStreamInfo record per stream. A back end
// supplies the buffers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/vertex_format.h"

class TRenderer;

struct TStreamInfo {
  uint32_t VerticesUsed = 0;  // written this frame; the mesh managers advance them
  uint32_t IndicesUsed = 0;
  bool Static = false;        // written once rather than refilled every frame
  int32_t VertexBytes = 0;
  int32_t IndexBytes = 0;     // 0 for a stream without indices
  int32_t IndexSize = 2;      // bytes per index: 2 or 4
  int32_t Stride = 0;         // bytes per vertex
  TVertexFormat VertexFormat = 0;
  bool Free = false;          // removed: no buffers; AddStream reuses the record
};

// The bytes of a locked buffer written before its unlock, as one span from the
// first to the last: what the device has to send.
struct TWrittenRange {
  uint32_t Begin = 0, End = 0;  // empty while Begin == End

  void Add(uint32_t Offset, uint32_t Bytes) {
    if (Bytes == 0) return;
    if (Begin == End) {
      Begin = Offset;
      End = Offset + Bytes;
      return;
    }
    Begin = std::min(Begin, Offset);
    End = std::max(End, Offset + Bytes);
  }
  uint32_t Bytes() const { return End - Begin; }
  bool operator==(const TWrittenRange&) const = default;
};

class TRenderStreams {
 public:
  explicit TRenderStreams(TRenderer* renderer) : Renderer(renderer) {}
  virtual ~TRenderStreams() = default;
  TRenderStreams(const TRenderStreams&) = delete;
  TRenderStreams& operator=(const TRenderStreams&) = delete;

  // Releases every stream's buffers; the records stay.
  virtual void ReleaseBuffers() {}
  // Adds a stream in the first free record (else a new one at the end) and
  // creates its buffers; -1 (and no record) when indexSize is not 2 or 4 or a
  // buffer cannot be created.
  virtual int32_t AddStream(int32_t vertexBytes, int32_t indexBytes, TVertexFormat vertexFormat, int32_t indexSize,
                            bool isStatic) = 0;
  // Releases the stream's buffers and frees its record; free records at the
  // end are dropped. The other streams keep their indices.
  virtual void RemoveStream(int32_t index) = 0;
  // New sizes and flags for an existing stream, with both buffers created
  // anew (contents lost); -1 on any failure.
  virtual int32_t ResizeStream(int32_t index, int32_t vertexBytes, int32_t indexBytes, int32_t indexSize,
                               bool isStatic) = 0;
  // Usage and pool are device values; false for 0 bytes or a failed creation.
  virtual bool CreateVertexBuffer(int32_t index, int32_t bytes, uint32_t usage, uint32_t pool) = 0;
  virtual bool WriteVertices(int32_t index, const void* data, int32_t bytes, int32_t offset) = 0;
  virtual bool CreateIndexBuffer(int32_t index, int32_t bytes, uint32_t usage, uint32_t pool) = 0;
  virtual bool WriteIndices(int32_t index, const void* data, int32_t bytes, int32_t offset) = 0;
  // Lock with a lock_mode value; the result is where writing starts, or
  // nullptr. Bytes 0 locks from offset to the end.
  virtual void* LockVertices(int32_t index, int32_t offset, int32_t mode, int32_t bytes) = 0;
  virtual void* LockIndices(int32_t index, int32_t offset, int32_t mode, int32_t bytes) = 0;
  // Unlocks; only the written bytes (offsets from the buffer's start) need reach the device.
  virtual void UnlockVertices(int32_t index, const TWrittenRange& written) = 0;
  virtual void UnlockIndices(int32_t index, const TWrittenRange& written) = 0;
  // Clears the used counts and creates the buffers of every stream in use
  // with the stored sizes; false at the first failure.
  virtual bool RecreateBuffers() = 0;

  int32_t Count() const { return int32_t(Items.size()); }
  // Where AddStream puts a new stream: the first free record, else Count().
  int32_t FirstFreeRecord() const {
    int32_t index = 0;
    while (index < Count() && !Items[size_t(index)].Free) ++index;
    return index;
  }
  // The records left once the free ones at the end are dropped.
  int32_t RecordsInUse() const {
    int32_t count = Count();
    while (count > 0 && Items[size_t(count - 1)].Free) --count;
    return count;
  }

  TRenderer* Renderer;  // the owner
  std::vector<TStreamInfo> Items;
  int32_t Current = -1;  // the stream selected last
};
