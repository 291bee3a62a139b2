// TMeshManager: one draw group of items (same vertex format, Order and
// Sorting). Each frame it collects the group's visible items, writes their
// main meshes into one renderer stream and draws each item pass by pass.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_streams.h"
#include "math/matrix.h"
#include "math/vertex_format.h"

class TItem;
class TRenderer;
class TTesselator;
class TWorld;
struct TCollisionBody;

class TMeshManager {
 public:
  // Creates the manager's stream (when the world has a renderer with streams).
  TMeshManager(TVertexFormat Format, int32_t Order, int32_t Sorting, TWorld* World);
  virtual ~TMeshManager() = default;
  TMeshManager(const TMeshManager&) = delete;
  TMeshManager& operator=(const TMeshManager&) = delete;

  // Sets Sorting; with a non-zero code orders SortOrder by the items' SortKey
  // (ascending for odd codes, descending for even ones).
  virtual void SortDrawList(int32_t Code);
  // Queues the item for this frame, with its distance key when sorting; an
  // item already queued stays queued once.
  virtual TItem* AddDrawItem(TItem* Item);
  // Unqueues the item; the last queued item takes its place.
  virtual void RemoveDrawItem(TItem* Item);
  // Empties the draw list after drawing.
  virtual void ResetDrawList();
  virtual void AddManagedMesh(TTesselator* Mesh);
  // Returns the mesh's vertex count, or -1 when it is not attached.
  virtual int32_t RemoveManagedMesh(TTesselator* Mesh);
  virtual int32_t IndexOfMesh(const TTesselator* Mesh) const;
  // Writes the queued items' main meshes into the stream, growing it when they do not fit.
  virtual void BuildBuffer();
  // Draws every queued item with each of its render passes.
  virtual void DrawAll();
  // Queues a collision body's volumes as wire shapes; only the debug manager draws them.
  virtual void DrawBody(const TCollisionBody& Body, const TMatrix4& Matrix);
  // Whether anything is queued for this frame (the world skips idle managers).
  virtual bool HasQueuedDraws() const { return !DrawList.empty(); }

  TWorld* World;  // not owned
  TVertexFormat VertexFormat;
  int32_t StreamIndex = -1;
  int32_t VertexTotal = 0;     // vertices of the attached meshes
  int32_t VertexCapacity = 0;  // the renderer's MaxVertexIndex
  int32_t BuildCount = 0;      // buffer generation
  int32_t Users = 0;           // items that name this manager (TItem::SetManager)
  std::vector<TItem*> DrawList;
  std::vector<int32_t> SortOrder;
  std::vector<TTesselator*> Meshes;
  TWrittenRange VerticesWritten, IndicesWritten;  // bytes written since the stream's lock
  int32_t Sorting;
  int32_t Order;

 protected:
  // The renderer when it can draw and the manager has a stream; else null.
  TRenderer* BuildingRenderer() const;
  // The stream's buffers locked for writing, their contents discarded unless
  // KeepContents; false when a lock failed (nothing is locked then).
  bool LockStream(uint8_t*& Vertices, uint16_t*& Indices, bool KeepContents = false);
  // Unlocks; the device is sent only what the fills since the lock wrote.
  void UnlockStream();
  // Fills the mesh's vertices (indices) at the stream's used count, advances
  // the count and marks the bytes written; returns what the fill wrote.
  int32_t FillVertices(TTesselator& Mesh, TStreamInfo& Info, uint8_t* Vertices);
  int32_t FillIndices(TTesselator& Mesh, TStreamInfo& Info, uint16_t* Indices);
  // Grows the stream to hold the used counts plus the mesh; false when the renderer refused.
  bool GrowStream(uint32_t VerticesNeeded, uint32_t IndicesNeeded, int32_t Stride, int32_t MinVertexBytes,
                  int32_t MinIndexBytes);
};
