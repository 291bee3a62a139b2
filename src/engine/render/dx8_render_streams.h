// TDX8RenderStreams: the renderer streams as vertex and index buffers of the
// graphics device, in the default pool (released and recreated around a
// device reset).
#pragma once

#include <vector>

#include "engine/render/render_streams.h"
#include "platform/graphics_device.h"

class TDX8Renderer;

// Keeps one device vertex buffer and one index buffer beside each stream entry of the base class's
// Items. All three are addressed by the same stream index.
class TDX8RenderStreams : public TRenderStreams {
 public:
  explicit TDX8RenderStreams(TDX8Renderer* renderer);
  ~TDX8RenderStreams() override;

  void ReleaseBuffers() override;
  int32_t AddStream(int32_t vertexBytes, int32_t indexBytes, TVertexFormat vertexFormat, int32_t indexSize,
                    bool isStatic) override;
  void RemoveStream(int32_t index) override;
  int32_t ResizeStream(int32_t index, int32_t vertexBytes, int32_t indexBytes, int32_t indexSize,
                       bool isStatic) override;
  bool CreateVertexBuffer(int32_t index, int32_t bytes, uint32_t usage, uint32_t pool) override;
  bool WriteVertices(int32_t index, const void* data, int32_t bytes, int32_t offset) override;
  bool CreateIndexBuffer(int32_t index, int32_t bytes, uint32_t usage, uint32_t pool) override;
  bool WriteIndices(int32_t index, const void* data, int32_t bytes, int32_t offset) override;
  void* LockVertices(int32_t index, int32_t offset, int32_t mode, int32_t bytes) override;
  void* LockIndices(int32_t index, int32_t offset, int32_t mode, int32_t bytes) override;
  void UnlockVertices(int32_t index, const TWrittenRange& written) override;
  void UnlockIndices(int32_t index, const TWrittenRange& written) override;
  bool RecreateBuffers() override;

  // None outside the streams or while a buffer is missing.
  TBufferId VertexBuffer(int32_t index) const;
  // Follows the same rule as VertexBuffer. DrawMesh reads it for the current stream before every
  // indexed draw, and SelectStream binds VertexBuffer(stream) as stream source 0.
  TBufferId IndexBuffer(int32_t index) const;

 private:
  // A stream is live only inside Count() and when its entry is not marked Free. Freed entries can
  // therefore sit inside the range and still count toward Count().
  bool IsStream(int32_t index) const { return index >= 0 && index < Count() && !Items[size_t(index)].Free; }
  TGraphicsDevice* Device() const;
  void Release(TBufferId& buffer);
  bool CreateBuffers(int32_t index);
  bool Write(TBufferId buffer, const void* data, int32_t bytes, int32_t offset);
  void* Lock(TBufferId buffer, int32_t offset, int32_t mode, int32_t bytes);
  void Unlock(TBufferId buffer, const TWrittenRange& written);

  // The renderer that owns these streams. Its Device() is null while no device exists.
  TDX8Renderer* Owner_;
  std::vector<TBufferId> VertexBuffers_;  // parallel to Items
  // Indexed exactly like VertexBuffers_.
  std::vector<TBufferId> IndexBuffers_;
};
