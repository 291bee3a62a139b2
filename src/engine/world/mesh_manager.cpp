// The plain mesh manager: the draw list, the attached meshes, the buffer
// build that rewrites every queued mesh each frame, and the drawing.
#include "engine/world/mesh_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basics/assertion.h"
#include "engine/render/render_streams.h"
#include "engine/render/renderer.h"
#include "engine/world/item.h"
#include "engine/world/tesselator.h"
#include "engine/world/world.h"

namespace {

// Streams grow in these steps, and the constructor creates the stream with one step of each; for
// example, 100000 vertex bytes round down to 98304, and one step more gives 131072.
constexpr int32_t kVertexBytesStep = 32768;
constexpr int32_t kIndexBytesStep = 4096;

TRenderer* RendererOf(const TWorld* World) { return World ? World->Renderer : nullptr; }

// A renderer counts as able to draw only when it has streams and its state is Running or
// DeviceReady; BuildingRenderer also requires that the manager owns a stream.
bool CanDraw(const TRenderer* Renderer) {
  return Renderer && Renderer->Streams &&
         (Renderer->RendererState == renderer_state::Running ||
          Renderer->RendererState == renderer_state::DeviceReady);
}

// Bytes rounded down to a multiple of Step, plus one Step.
int32_t NextSize(int64_t Bytes, int32_t Step) {
  // A full Step is always added, so an exact multiple still gains room: 65536 bytes with a 32768
  // step gives 98304.
  const int64_t size = Bytes / Step * Step + Step;
  // The product is computed in 64 bits and clamped here, so a huge vertex count cannot wrap the
  // int32 size handed to ResizeStream.
  return int32_t(std::min<int64_t>(size, std::numeric_limits<int32_t>::max()));
}

}  // namespace

TMeshManager::TMeshManager(TVertexFormat Format, int32_t Order, int32_t Sorting, TWorld* World)
    : World(World), VertexFormat(Format), Sorting(Sorting), Order(Order) {
  TRenderer* renderer = RendererOf(World);
  // With no renderer, the capacity is made unlimited; with one, it is the renderer's
  // MaxVertexIndex.
  if (!renderer) {
    VertexCapacity = std::numeric_limits<int32_t>::max();
    return;
  }
  // A renderer without Streams leaves StreamIndex at -1, so BuildingRenderer returns null and
  // BuildBuffer does nothing.
  if (renderer->Streams)
    StreamIndex = renderer->Streams->AddStream(kVertexBytesStep, kIndexBytesStep, Format, 2, false);
  VertexCapacity = renderer->MaxVertexIndex;
}

void TMeshManager::SortDrawList(int32_t Code) {
  Sorting = Code;
  // Code 0 keeps queue order and leaves SortOrder as it was; DrawAll does not read SortOrder then.
  if (Code == 0) return;
  // SortOrder is rebuilt as indices 0..n-1 and then permuted, so DrawList itself keeps its order
  // and every DrawListIndex stays valid for RemoveDrawItem.
  SortOrder.resize(DrawList.size());
  for (size_t i = 0; i < SortOrder.size(); ++i) SortOrder[i] = int32_t(i);
  // Keys 5, 2, 5 sort to 1, 0, 2 with an odd code and to 0, 2, 1 with an even one; the stable sort
  // keeps equal keys in queue order.
  const bool ascending = Code % 2 == 1;
  std::stable_sort(SortOrder.begin(), SortOrder.end(), [&](int32_t a, int32_t b) {
    const float ka = DrawList[size_t(a)]->SortKey, kb = DrawList[size_t(b)]->SortKey;
    return ascending ? ka < kb : ka > kb;
  });
}

TItem* TMeshManager::AddDrawItem(TItem* Item) {
  // One entry per item: removing the item must leave no other entry naming it.
  const int32_t queued = Item->DrawListIndex;
  // The index is checked against both the list's range and the slot's contents, because a stale
  // index can be in range and still name another item's slot.
  if (queued >= 0 && queued < int32_t(DrawList.size()) && DrawList[size_t(queued)] == Item) return Item;
  Item->DrawListIndex = int32_t(DrawList.size());
  DrawList.push_back(Item);
  const TRenderer* renderer = RendererOf(World);
  // The key is fixed when the item is queued, from the camera position at that moment: a sum of
  // per-axis absolute distances. For an item at (3, 1, -4) and the camera at the origin, the XZ
  // key is 7, the XYZ key is 8 and the Z key is 4. Any other code leaves the old SortKey.
  if (Sorting != 0 && renderer) {
    const TVector4 p = Item->GetWorldPoint();
    const TCamera& c = renderer->View.Camera;
    const float dx = std::fabs(p.X - c.X), dy = std::fabs(p.Y - c.Y), dz = std::fabs(p.Z - c.Z);
    switch (Sorting) {
      case item_sorting::XZAscending:
      case item_sorting::XZDescending: Item->SortKey = dx + dz; break;
      case item_sorting::XYZAscending:
      case item_sorting::XYZDescending: Item->SortKey = dx + dy + dz; break;
      case item_sorting::ZAscending:
      case item_sorting::ZDescending: Item->SortKey = dz; break;
      default: break;
    }
  }
  return Item;
}

void TMeshManager::RemoveDrawItem(TItem* Item) {
  const int32_t index = Item->DrawListIndex;
  RC_ASSERT(index >= 0 && index < int32_t(DrawList.size()), "TFXManager.DeleteItem: Index out of bounds");
  // This is a swap-remove: the last entry fills the hole in constant time, so its DrawListIndex
  // has to be rewritten to its new slot.
  TItem* last = DrawList.back();
  DrawList.pop_back();
  if (last != Item) {
    DrawList[size_t(index)] = last;
    last->DrawListIndex = index;
    // The moved item now sits where the removed one was written; its mesh must follow.
    const TTesselator* removed = Item->MainMesh;
    TTesselator* moved = last->MainMesh;
    if (moved) {
      // Invalidate receives true when the vertex or index counts differ from the removed mesh's,
      // or when the removed item had no mesh.
      const bool sameSize = removed && moved->VertexCount == removed->VertexCount &&
                            moved->IndexCount == removed->IndexCount;
      moved->Invalidate(!sameSize);
    }
  }
  // -1 marks the item as not queued, which AddDrawItem relies on when it decides whether to queue
  // the item.
  Item->DrawListIndex = -1;
}

void TMeshManager::ResetDrawList() {
  // Each item's index is reset before the clear, so none keeps pointing into the emptied list.
  for (TItem* item : DrawList) item->DrawListIndex = -1;
  DrawList.clear();
}

void TMeshManager::AddManagedMesh(TTesselator* Mesh) {
  Meshes.push_back(Mesh);
  // The total is kept by adding the count at attach time; RemoveManagedMesh subtracts the count
  // the mesh has at removal, so the two agree while that count is unchanged.
  VertexTotal += Mesh->VertexCount;
}

int32_t TMeshManager::RemoveManagedMesh(TTesselator* Mesh) {
  // The lookup is linear and erases the first occurrence only; a mesh attached twice needs two
  // removals.
  const int32_t index = IndexOfMesh(Mesh);
  if (index < 0) return -1;
  Meshes.erase(Meshes.begin() + index);
  VertexTotal -= Mesh->VertexCount;
  return Mesh->VertexCount;
}

int32_t TMeshManager::IndexOfMesh(const TTesselator* Mesh) const {
  const auto found = std::find(Meshes.begin(), Meshes.end(), Mesh);
  return found == Meshes.end() ? -1 : int32_t(found - Meshes.begin());
}

TRenderer* TMeshManager::BuildingRenderer() const {
  TRenderer* renderer = RendererOf(World);
  return CanDraw(renderer) && StreamIndex >= 0 ? renderer : nullptr;
}

bool TMeshManager::LockStream(uint8_t*& Vertices, uint16_t*& Indices, bool KeepContents) {
  // This assumes BuildingRenderer succeeded: World, Renderer, Streams and StreamIndex are used
  // without checks.
  TRenderStreams& streams = *World->Renderer->Streams;
  TStreamInfo& info = streams.Items[size_t(StreamIndex)];
  // Discard is the default because BuildBuffer rewrites every queued mesh from the stream's start
  // on each lock.
  const int32_t mode = KeepContents ? lock_mode::Plain : lock_mode::Discard;
  Vertices = static_cast<uint8_t*>(streams.LockVertices(StreamIndex, 0, mode, 0));
  if (!Vertices) return false;
  Indices = nullptr;
  if (info.IndexBytes != 0) {
    Indices = static_cast<uint16_t*>(streams.LockIndices(StreamIndex, 0, mode, 0));
    if (!Indices) {
      // When the index lock fails, the vertices are released with an empty written range, so
      // nothing stays locked and nothing is sent.
      streams.UnlockVertices(StreamIndex, {});
      return false;
    }
  }
  // The used counts and written ranges restart at zero with every lock, because the fills place
  // meshes at the stream's used counts.
  info.VerticesUsed = info.IndicesUsed = 0;
  VerticesWritten = IndicesWritten = {};
  return true;
}

void TMeshManager::UnlockStream() {
  TRenderStreams& streams = *World->Renderer->Streams;
  // The index buffer is unlocked only under the same condition under which LockStream locked it.
  if (streams.Items[size_t(StreamIndex)].IndexBytes != 0) streams.UnlockIndices(StreamIndex, IndicesWritten);
  streams.UnlockVertices(StreamIndex, VerticesWritten);
}

int32_t TMeshManager::FillVertices(TTesselator& Mesh, TStreamInfo& Info, uint8_t* Vertices) {
  const uint32_t stride = uint32_t(Mesh.Stride);
  // VertexStart is this mesh's first vertex in the stream. For example, with 120 vertices used,
  // stride 32 and 40 written, bytes 3840 to 5120 are marked and the used count becomes 160.
  Mesh.VertexStart = int32_t(Info.VerticesUsed);
  const int32_t written = Mesh.FillVertices(World->Renderer->View, Vertices + size_t(Info.VerticesUsed) * stride);
  VerticesWritten.Add(Info.VerticesUsed * stride, uint32_t(written) * stride);
  Info.VerticesUsed += uint32_t(written);
  return written;
}

int32_t TMeshManager::FillIndices(TTesselator& Mesh, TStreamInfo& Info, uint16_t* Indices) {
  constexpr uint32_t size = sizeof(uint16_t);
  Mesh.IndexStart = int32_t(Info.IndicesUsed);
  // Indices are offset in 16-bit elements but marked in bytes: with 50 used and 30 written, bytes
  // 100 to 160 are marked.
  const int32_t written = Mesh.FillIndices(Indices + Info.IndicesUsed);
  IndicesWritten.Add(Info.IndicesUsed * size, uint32_t(written) * size);
  Info.IndicesUsed += uint32_t(written);
  return written;
}

bool TMeshManager::GrowStream(uint32_t VerticesNeeded, uint32_t IndicesNeeded, int32_t Stride,
                              int32_t MinVertexBytes, int32_t MinIndexBytes) {
  TRenderStreams& streams = *World->Renderer->Streams;
  // The entry is copied, so IndexSize and Static are read as they were before ResizeStream changes
  // the stream.
  const TStreamInfo info = streams.Items[size_t(StreamIndex)];
  // The stream never shrinks, because the current sizes are the minimum. For example, 5000
  // vertices at stride 32 need 160000 bytes, which rounds to 163840.
  const int32_t vertexBytes = std::max(MinVertexBytes, NextSize(int64_t(VerticesNeeded) * Stride, kVertexBytesStep));
  const int32_t indexBytes =
      std::max(MinIndexBytes, NextSize(int64_t(IndicesNeeded) * info.IndexSize, kIndexBytesStep));
  return streams.ResizeStream(StreamIndex, vertexBytes, indexBytes, info.IndexSize, info.Static) >= 0;
}

void TMeshManager::BuildBuffer() {
  TRenderer* renderer = BuildingRenderer();
  if (!renderer) return;
  // Each round locks the stream, writes meshes in queue order until one does not fit, unlocks,
  // grows the stream and starts again from the first mesh. It stops when everything fits, a lock
  // fails or growth is refused.
  for (;;) {
    uint8_t* vertices;
    uint16_t* indices;
    if (!LockStream(vertices, indices)) return;
    TStreamInfo& info = renderer->Streams->Items[size_t(StreamIndex)];
    const TTesselator* overflow = nullptr;
    for (TItem* item : DrawList) {
      TTesselator* mesh = item->MainMesh;
      // A mesh that would exactly reach the buffer's byte size also counts as not fitting.
      if (int64_t(info.VerticesUsed + mesh->VertexCount) * mesh->Stride >= info.VertexBytes ||
          int64_t(info.IndicesUsed + mesh->IndexCount) * info.IndexSize >= info.IndexBytes) {
        overflow = mesh;
        break;
      }
      // Only meshes written in this round get their frame stamp.
      mesh->FrameStamps[0] = renderer->FramesPresented;
      FillVertices(*mesh, info, vertices);
      // A mesh without indices skips the index fill, and its IndexStart keeps its old value.
      if (mesh->IndexCount > 0) FillIndices(*mesh, info, indices);
    }
    UnlockStream();
    // Growth makes room for what was written plus the overflowing mesh only, so later meshes can
    // overflow again and force another round.
    if (!overflow) return;
    // A refused resize leaves the stream as it was: draw what was written rather than retry forever.
    if (!GrowStream(info.VerticesUsed + overflow->VertexCount, info.IndicesUsed + overflow->IndexCount,
                    overflow->Stride, info.VertexBytes, info.IndexBytes))
      return;
  }
}

void TMeshManager::DrawAll() {
  TRenderer* renderer = RendererOf(World);
  if (!renderer) return;
  // The order is re-sorted every frame, but the keys are the ones set when each item was queued.
  SortDrawList(Sorting);
  for (size_t k = 0; k < DrawList.size(); ++k) {
    TItem* item = DrawList[Sorting != 0 ? size_t(SortOrder[k]) : k];
    TTesselator* mesh = item->MainMesh;
    // Cull mode and both world matrices are set per item before BeginMesh; when BeginMesh refuses,
    // the passes are skipped but Drawn is still set.
    renderer->SetCullMode(item->CullMode);
    renderer->WorldMatrix = item->WorldMatrix;
    renderer->WorldMatrix2 = item->WorldMatrix2;
    if (renderer->BeginMesh(*mesh)) {
      for (const TRenderPass& pass : item->RenderPasses) {
        renderer->ApplyPass(pass);
        renderer->DrawMesh(*mesh);
        renderer->EndPass(pass);
      }
      renderer->EndMesh();
    }
    mesh->Drawn = true;
  }
}

// The plain manager ignores collision bodies.
void TMeshManager::DrawBody(const TCollisionBody&, const TMatrix4&) {}
